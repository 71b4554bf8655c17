// The colour scheme and the fonts of the record window, with the colour and font dialogs.
#include "ColorSlotNumbers.h"
#include "controls/PaletteColors.h"
#include "editors/TCurrencyEdit.h"
#include "editors/TMyBtnEdit.h"
#include "mainwindow/controls/TFormatedButton.h"
#include "TColorDlg.h"
#include "TForm1.h"
#include "TSpeedBar.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// Sets the colour in the active, inactive and disabled groups alike, so it holds whether or not
// the window has the focus and while the widget is disabled.
void setRole(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, color);
    widget->setPalette(palette);
}

// A background that is painted: the window colour of the widget, and of the buttons and tabs on it.
void setBackground(QWidget* widget, const QColor& color)
{
    setRole(widget, QPalette::Window, color);
    setRole(widget, QPalette::Button, color);
}

// Compares only the family, the point size and the four styles; fonts that differ in anything
// else, such as a pixel size or a weight other than bold, count as the same.
bool sameFont(const QFont& a, const QFont& b)
{
    return a.family() == b.family() && a.pointSize() == b.pointSize() && a.bold() == b.bold() &&
           a.italic() == b.italic() && a.underline() == b.underline() && a.strikeOut() == b.strikeOut();
}

// Line edits and combo boxes; any other field control is not treated as one-line, so it neither
// takes the one-line font nor counts towards the line height.
bool isOneLineField(const QWidget* control)
{
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control);
}

} // namespace

// Builds the font from the stored spec of that role. Bold maps to QFont::Bold, otherwise
// QFont::Normal; underline and strike-out are set apart because the constructor takes neither.
QFont TForm1::fontOf(settings::DatabaseSettings::FontRole role) const
{
    const settings::FontSpec& spec = m_session.database.fonts[static_cast<size_t>(role)];
    QFont font(spec.name, spec.pointSize, spec.bold ? QFont::Bold : QFont::Normal, spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    return font;
}

void TForm1::ChooseFont(settings::DatabaseSettings::FontRole role)
{
    // The dialog opens on the family the font really shows in: it cannot select one the system lacks (the
    // default "Arial" on many systems) and would hand another font back on OK. A font handed back as it
    // was shown is no change, so the stored one stays as it was.
    QFont shown = fontOf(role);
    shown.setFamily(QFontInfo(shown).family());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, shown, this);
    if (!ok || sameFont(chosen, shown))
        return;
    settings::FontSpec& spec = m_session.database.fonts[static_cast<size_t>(role)];
    spec.name = chosen.family();
    // A font the dialog gives in pixels reports a point size of -1, and then the stored point size
    // is kept.
    spec.pointSize = chosen.pointSize() > 0 ? chosen.pointSize() : spec.pointSize;
    spec.bold = chosen.bold();
    spec.italic = chosen.italic();
    spec.underline = chosen.underline();
    spec.strikeOut = chosen.strikeOut();
    ApplyFonts();
}

// The tallest one-line field sets the row height. A button edit may need more than its size hint:
// hints of 21 and 20 with a button edit minimum of 24 give 24. With no one-line field,
// recordpage::defaultLineHeight is used.
int TForm1::oneLineFieldHeight() const
{
    int height = 0;
    for (const QWidget* control : m_fields) {
        if (!isOneLineField(control))
            continue;
        height = std::max(height, control->sizeHint().height());
        if (const auto* buttonEdit = qobject_cast<const TMyBtnEdit*>(control))
            height = std::max(height, buttonEdit->minimumFieldHeight());
    }
    return height > 0 ? height : recordpage::defaultLineHeight;
}

void TForm1::ApplyFonts()
{
    // Only the first record button is checked, on the rule that all of them carry the same font;
    // rebuilding gives each button the new one.
    if (!m_listButtons.isEmpty() &&
        !sameFont(m_listButtons.first()->font(), fontOf(settings::DatabaseSettings::RecordButtonFont)))
        rebuildRecordButtons();
    const QFont oneLine = fontOf(settings::DatabaseSettings::OneLineFieldFont);
    const QFont multiLine = fontOf(settings::DatabaseSettings::MultiLineFieldFont);
    bool oneLineChanged = false;
    // Memos take the multi-line font, but only a change to a one-line field marks the pages for
    // re-spacing, since only those fields' height sets the rows.
    for (QWidget* control : m_fields) {
        if (qobject_cast<QPlainTextEdit*>(control)) {
            if (!sameFont(control->font(), multiLine))
                control->setFont(multiLine);
        } else if (isOneLineField(control) && !sameFont(control->font(), oneLine)) {
            control->setFont(oneLine);
            oneLineChanged = true;
        }
    }
    // No row height changed: the pages keep their spacing and only the record list is refreshed.
    if (!oneLineChanged) {
        RefreshRecordList();
        return;
    }
    // The rows of every page make room for the new field height.
    const int lineHeight = oneLineFieldHeight();
    // Each page is re-spaced from its designed layout rather than from the previous base, so
    // repeated font changes do not add up, and it is then stretched to its width again.
    for (int page = 0; page < m_pageLayouts.size(); ++page) {
        m_pageLayouts[page].base = recordpage::Respace(m_pageLayouts[page].design, lineHeight);
        stretchPage(page);
    }
    LayoutWindow();
}

void TForm1::ApplyColors()
{
    const settings::ColorSlots& scheme = m_session.colors;
    auto color = [&scheme](int which) { return controls::SlotColor(scheme, which); };
    setBackground(m_client, color(slot::windowBackground));
    setBackground(m_leftPane, color(slot::pages));
    setBackground(m_speedBar, color(slot::speedBar));
    // The speed bar's widgets and each record page are coloured one by one, as well as their
    // containers.
    for (int i = 0; i < m_speedBar->count(); ++i)
        setBackground(m_speedBar->widget(i), color(slot::speedBar));
    setBackground(m_rightPane, color(slot::rightPane));
    setBackground(m_pages, color(slot::recordPages));
    for (int i = 0; i < m_pages->count(); ++i)
        setBackground(m_pages->widget(i), color(slot::recordPages));
    setBackground(m_recordSpeedBar, color(slot::recordSpeedBar));
    // These two labels take the record speed bar's colour instead of the label background, and
    // they are taken out of the list below so that loop does not paint over them.
    for (QLabel* label : {m_positionLabel, m_percentLabel}) {
        setRole(label, QPalette::Window, color(slot::recordSpeedBar));
        setRole(label, QPalette::WindowText, color(slot::labelText));
    }
    // Every other label of the window: the captions on the record pages and the status text.
    QList<QLabel*> labels = m_rightPane->findChildren<QLabel*>();
    labels.removeAll(m_positionLabel);
    labels.removeAll(m_percentLabel);
    for (QLabel* label : labels) {
        // Without auto-fill a label paints no background, and the label background colour would
        // not show.
        label->setAutoFillBackground(true);
        setRole(label, QPalette::Window, color(slot::labelBackground));
        setRole(label, QPalette::WindowText, color(slot::labelText));
    }
    applyFieldColors();
    for (TFormatedButton* button : m_listButtons) {
        button->setTextColor(color(slot::buttonText));
        button->setBgndColor(color(slot::buttonBackground));
        button->setSelTextColor(color(slot::selectedButtonText));
        button->setSelBgndColor(color(slot::selectedButtonBackground));
    }
    colorLetterTabs();
    m_speedBar->update();
}

void TForm1::applyFieldColors()
{
    // Recolouring every field paints over the Find window's red and yellow marking, so no field is
    // left recorded as highlighted.
    m_highlighted = nullptr;
    for (QWidget* control : m_fields)
        applyFieldColor(control);
}

void TForm1::applyFieldColor(QWidget* control)
{
    const settings::ColorSlots& scheme = m_session.colors;
    auto color = [&scheme](int which) { return controls::SlotColor(scheme, which); };
    // In a read-only run or while the record is in use, the fields show the system's disabled text
    // on the active base colour, whatever the scheme says.
    const bool enabled = !m_session.isReadOnlyMode() && !m_inUse;
    const QPalette system = QApplication::palette();
    QColor text = color(slot::textFieldText);
    QColor background = color(slot::textFieldBackground);
    if (!enabled) {
        text = system.color(QPalette::Disabled, QPalette::Text);
        background = system.color(QPalette::Active, QPalette::Base);
    } else if (qobject_cast<QPlainTextEdit*>(control)) {
        text = color(slot::memoText);
        background = color(slot::memoBackground);
    } else if (auto* money = qobject_cast<TCurrencyEdit*>(control)) {
        money->setPlusColor(color(slot::currencyPositive));
        money->setNegColor(color(slot::currencyNegative));
        // The text colour is read back from the currency field after its positive and negative
        // colours are set, so it follows what the field itself chooses between them.
        text = money->textColour();
        background = color(slot::currencyBackground);
    }
    setRole(control, QPalette::Text, text);
    setRole(control, QPalette::Base, background);
}

bool TForm1::ShowColorDialog(int firstSlot, const QString& groupCaption, const QStringList& itemCaptions)
{
    // An empty list of item captions gives the dialog its default items.
    TColorDlg dialog(m_session.colors, firstSlot, groupCaption,
                     itemCaptions.isEmpty() ? TColorDlg::defaultItems() : itemCaptions, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The scheme file is written on every OK, but the window is repainted, and true returned, only
    // when a slot of the shown group changed; OK with no change saves and returns false.
    settings::SaveColorScheme(m_session.folders.database, m_session.colors);
    if (!dialog.groupChanged())
        return false;
    ApplyColors();
    return true;
}

void TForm1::chooseLabelColors()
{
    ShowColorDialog(slot::labelText, QStringLiteral("Labels"), {});
}

void TForm1::requestFieldFont(QWidget* control)
{
    // A memo field chooses the multi-line font; every other field control chooses the one-line
    // font.
    ChooseFont(qobject_cast<QPlainTextEdit*>(control) ? settings::DatabaseSettings::MultiLineFieldFont
                                                      : settings::DatabaseSettings::OneLineFieldFont);
}

void TForm1::requestFieldColor(QWidget* control)
{
    // The field type chooses the group of slots: memos from memoText, currency fields from
    // currencyPositive with three captions of their own, any other field from textFieldText.
    if (qobject_cast<QPlainTextEdit*>(control))
        ShowColorDialog(slot::memoText, QStringLiteral("Multi-Line Fields"), {});
    else if (qobject_cast<TCurrencyEdit*>(control))
        ShowColorDialog(slot::currencyPositive, QStringLiteral("Currency Fields"),
                        {QStringLiteral("Positive Color"), QStringLiteral("Negative Color"),
                         QStringLiteral("Bgnd Color")});
    else
        ShowColorDialog(slot::textFieldText, QStringLiteral("Single-Line Fields"), {});
}
