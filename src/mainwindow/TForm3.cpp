/*
 * Builds the record window's four tabbed pages, and TForm3 hands buildRecordPages to the TForm1
 * constructor. Each page gets one PageBuilder, which creates the tab's panel and places each field
 * as a caption label over an editing control on a fixed grid of rows and half-width columns. Every
 * label and control takes its field number from 1 to 28 as the "tag" property and in its object
 * name. Captions come from store::DesignedCaptions(), where field n uses entry n - 1, and each
 * lookup field reads its items from a numbered list file.
 */
#include "TForm3.h"

#include "editors/TCurrencyEdit.h"
#include "editors/TDateEdit.h"
#include "editors/TLookup.h"
#include "editors/TMemoEdit.h"
#include "editors/TMultiMediaEdit.h"
#include "pictures/TDbMultiImgControl.h"
#include "store/DesignedCaptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Page geometry: caption labels sit above their fields; two half-width columns share a row. The pages
// are drawn for the narrowest right pane; the record window stretches them to the room it has.
constexpr int margin = 8;
constexpr int pageWidth = 220;
constexpr int labelHeight = 16;
constexpr int fieldHeight = 24;
// Each row is a 16-pixel label, a 24-pixel field and a 6-pixel gap, so 46 pixels; seven rows plus
// the top margin give a page height of 7 * 46 + 8 = 330.
constexpr int rowHeight = labelHeight + fieldHeight + 6;
constexpr int pageHeight = 7 * rowHeight + margin;
// Two columns and three margins share the 220-pixel width: (220 - 24) / 2 = 98 for each column,
// and the right column starts at 8 + 98 + 8 = 114.
constexpr int halfWidth = (pageWidth - 3 * margin) / 2;
constexpr int rightColumn = margin + halfWidth + margin;

class PageBuilder
{
public:
    // The panel's name ends with the caption's last character, so "Part 3" gives "Panel3". addTab
    // makes the tab widget the panel's parent.
    PageBuilder(QTabWidget* pages, const QString& caption) : m_panel(new QWidget)
    {
        m_panel->setObjectName(QStringLiteral("Panel") + caption.right(1));
        m_panel->resize(pageWidth, pageHeight);
        pages->addTab(m_panel, caption);
    }

    // One field with its caption label. Width and height 0 mean the rest of the row and one line.
    template <typename Control>
    Control* field(int number, const QString& caption, int left, int row, int width = 0, int height = 0)
    {
        auto* label = new QLabel(caption, m_panel);
        label->setObjectName(QStringLiteral("Label%1").arg(number));
        label->setProperty("tag", number);
        // Rows are counted from 0, so row 3 starts at 8 + 3 * 46 = 146, and the control sits just
        // under its label at 162.
        const int top = margin + row * rowHeight;
        // A width of 0 fills up to the right margin: 220 - 8 - 8 = 204 from the left column, and
        // 220 - 8 - 114 = 98 from the right column, the same as halfWidth.
        label->setGeometry(left, top, width ? width : pageWidth - margin - left, labelHeight);

        // Control must have a constructor that takes the parent widget; the panel then owns both
        // the label and the control.
        auto* control = new Control(m_panel);
        control->setObjectName(QStringLiteral("L%1").arg(number));
        control->setProperty("tag", number);
        control->setGeometry(left, top + labelHeight, width ? width : pageWidth - margin - left,
                             height ? height : fieldHeight);
        return control;
    }

    QLineEdit* text(int number, const QString& caption, int left, int row, int width = 0)
    {
        auto* edit = field<QLineEdit>(number, caption, left, row, width);
        edit->setToolTip(QStringLiteral("Enter Text Here"));
        return edit;
    }

    TLookup* list(int number, const QString& caption, int listNumber, int left, int row, int width = 0)
    {
        auto* lookup = field<TLookup>(number, caption, left, row, width);
        // The list number picks the file the lookup reads, so list 1 reads "list1.dbf". It is a
        // separate count from the field number: field 5 uses list 2.
        lookup->setSource(QStringLiteral("list%1.dbf").arg(listNumber));
        return lookup;
    }

private:
    QWidget* m_panel;
};

} // namespace

TForm3::TForm3(store::Session& session, QWidget* parent) : TForm1(session, &TForm3::buildRecordPages, parent)
{}

void TForm3::buildRecordPages(QTabWidget* pages)
{
    const QStringList captions = store::DesignedCaptions();
    // at(field - 1) requires DesignedCaptions to hold at least 28 captions, one for each field
    // built below.
    const auto caption = [&captions](int field) { return captions.at(field - 1); };
    PageBuilder part1(pages, QStringLiteral("Part 1"));
    part1.text(1, caption(1), margin, 0);
    part1.list(2, caption(2), 1, margin, 1, halfWidth);
    part1.text(3, caption(3), margin, 2);
    part1.text(4, caption(4), margin, 3, halfWidth);
    part1.list(5, caption(5), 2, rightColumn, 1, halfWidth);
    part1.field<TDateEdit>(6, caption(6), rightColumn, 3, halfWidth);
    part1.text(7, caption(7), margin, 4, halfWidth);
    part1.field<TCurrencyEdit>(8, caption(8), margin, 5, halfWidth);
    part1.field<TCurrencyEdit>(9, caption(9), margin, 6, halfWidth);
    // A height of 2 * 46 + 24 = 116 fills rows 4 to 6 of the right column: the control starts at
    // 208 and ends at 324, inside the 330-pixel page.
    auto* smallPicture = part1.field<TDbMultiImgControl>(10, caption(10), rightColumn, 4, halfWidth,
                                                         2 * rowHeight + fieldHeight);
    smallPicture->setSpeedBarVisible(false);
    // A stamp scanned at any size shows whole in the small box until the collector asks otherwise.
    smallPicture->setAutoStretch(true);

    PageBuilder part2(pages, QStringLiteral("Part 2"));
    part2.text(11, caption(11), margin, 0, halfWidth);
    part2.text(12, caption(12), rightColumn, 0, halfWidth);
    part2.text(13, caption(13), margin, 1);
    part2.text(14, caption(14), margin, 2);
    part2.list(15, caption(15), 3, margin, 3, halfWidth);
    part2.list(16, caption(16), 4, rightColumn, 3, halfWidth);
    part2.list(17, caption(17), 5, margin, 4, halfWidth);
    part2.list(18, caption(18), 6, rightColumn, 4, halfWidth);
    part2.list(19, caption(19), 7, margin, 5, halfWidth);
    part2.list(20, caption(20), 8, rightColumn, 5, halfWidth);

    PageBuilder part3(pages, QStringLiteral("Part 3"));
    // The memo covers rows 0 to 2 at the same 116-pixel height, so the next field starts at row 3.
    auto* notes = part3.field<TMemoEdit>(21, caption(21), margin, 0, 0, 2 * rowHeight + fieldHeight);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    part3.field<TMultiMediaEdit>(22, caption(22), margin, 3);
    part3.text(23, caption(23), margin, 4);
    part3.list(24, caption(24), 9, margin, 5, halfWidth);
    part3.list(25, caption(25), 10, rightColumn, 5, halfWidth);
    part3.field<TDateEdit>(26, caption(26), margin, 6, halfWidth);
    part3.field<TCurrencyEdit>(27, caption(27), rightColumn, 6, halfWidth);

    PageBuilder part4(pages, QStringLiteral("Part 4"));
    // 6 * 46 + 24 = 300 pixels starting at 24 gives a bottom edge of 324, so the single picture
    // fills the whole page.
    part4.field<TDbMultiImgControl>(28, caption(28), margin, 0, 0, 6 * rowHeight + fieldHeight)
        ->setSpeedBarHeight(24);
}
