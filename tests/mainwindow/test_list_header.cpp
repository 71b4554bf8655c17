/*
 * Drives the record window through its list header and checks that the header, the list buttons'
 * columns, the sort bar and the stored header file stay in step. The fixture opens and sizes the
 * window and gives the shown record a country before a save. expectSharedBorders is the common
 * check: it walks the header sections' running borders against the first list button's column
 * placements. Several tests close the window and open another within one test, so whatever the
 * first window wrote to the settings folder is what the second one loads.
 */
#include "editors/TDateEdit.h"
#include "mainwindow/controls/TFormatedButton.h"
#include "mainwindow/controls/TKestoHeader.h"
#include "mainwindow/controls/TSortButton.h"
#include "MenuPaths.h"
#include "ModalAnswers.h"
#include "RecordWindowFixture.h"
#include "settings/FieldTexts.h"
#include "settings/SortSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

namespace {

const QString designedCountry = QStringLiteral("Country:");

} // namespace

class ListHeaderTest : public RecordWindowTest
{
protected:
    // The header layout is read from this path when a test loads it into a separate TKestoHeader.
    // It lives in the session's settings folder, which every window opened in the test shares.
    QString headerFile() const { return session.folders.settings + QStringLiteral("/header.dat"); }

    TForm1& openAt(int width, int height)
    {
        TForm1& window = open();
        window.resize(width, height);
        // The short wait lets queued layout passes run before the caller measures the header or
        // the buttons.
        QTest::qWait(30);
        return window;
    }

    // The record on show gets a country (field 2); the next save writes it.
    void giveCountry(const QString& country)
    {
        auto* countryField = field<QComboBox>(2);
        // This only sets the edit text. Nothing is stored until the record is saved, for instance
        // by closing the window or moving to another record.
        countryField->setEditText(country);
    }

    // Every section's borders as the first record button's columns have them, and the header's own.
    static void expectSharedBorders(TForm1& window, const char* when)
    {
        TKestoHeader* header = window.header();
        const TFormatedButton* button = window.recordListButtons().first();
        EXPECT_EQ(header->x(), button->x()) << when;
        EXPECT_EQ(header->width(), button->width()) << when;
        // The section widths must add up to the header width exactly, so no strip of the header is
        // left uncovered.
        int sum = 0;
        for (const TKestoHeader::Section& section : header->sections())
            sum += section.width;
        EXPECT_EQ(sum, header->width()) << when << ": the sections fill the header";
        const QList<TFormatedButton::ColumnPlacement> columns = button->columnPlacements();
        // Asserting here stops the loop below from indexing past either list.
        ASSERT_EQ(columns.size(), header->sectionCount()) << when;
        // The variable left runs along the summed section widths. Each column spans its section,
        // clamped 6 pixels inside the button's edges. With sections of 300 and 200 on a 500-wide
        // button, column 0 spans 6..299 and column 1 spans 300..493, so its right()+1 is min(500,
        // 494), which is 494.
        int left = 0;
        for (int i = 0; i < columns.size(); ++i) {
            const int right = left + header->section(i).width;
            EXPECT_EQ(columns[i].area.left(), std::max(left, 6)) << when << ", column " << i;
            EXPECT_EQ(columns[i].area.right() + 1, std::min(right, button->width() - 6))
                << when << ", column " << i;
            left = right;
        }
    }
};

TEST_F(ListHeaderTest, TheHeaderAndTheButtonColumnsShareTheirBordersAndFollowThePane)
{
    seed({"Alpine marmot", "Ancient amphora"});
    TForm1& window = openAt(1024, 768);
    ASSERT_EQ(window.header()->sectionCount(), 2) << "the first two fields by default";
    EXPECT_GT(window.header()->section(0).width, 150) << "the default sections fill the pane";
    expectSharedBorders(window, "at 1024 x 768");

    window.resize(640, 480);
    QTest::qWait(30);
    expectSharedBorders(window, "at 640 x 480");

    // The splitter moved: the left pane is wider, and so are the header and the columns.
    const int before = window.header()->width();
    // The splitter is dragged 100 pixels right of the right pane's left edge, and the header must
    // grow by exactly those 100 pixels.
    dragSplitterTo(window, window.rightPane()->x() + 100);
    EXPECT_EQ(window.header()->width(), before + 100);
    expectSharedBorders(window, "after the splitter moved");

    // A section widened by the user keeps the borders shared.
    window.header()->ResizeSection(0, window.header()->width() / 2);
    expectSharedBorders(window, "after a section was widened");
}

TEST_F(ListHeaderTest, WidenedSectionsKeepTheirColumnsAfterARestart)
{
    seed({"Alpine marmot"});
    {
        TForm1& window = openAt(1024, 768);
        giveCountry("Switzerland");
        TKestoHeader* header = window.header();
        header->InsertField(3); // Catalog #
        header->ResizeSection(0, header->width() / 4);
        // Section 1 is resized after section 0, so its half is taken of the header width at that
        // moment.
        header->ResizeSection(1, header->width() / 2); // widened to half the header
        // Closing saves the record with its country and writes a header layout with three
        // sections.
        closeWindow();
    }
    // The window starts with a header narrower than the widths stored.
    TForm1& window = openAt(1024, 768);
    expectSharedBorders(window, "after the restart");
    const TFormatedButton* button = window.recordListButtons().first();
    // The inserted field comes back after the restart as a third column.
    ASSERT_EQ(button->columnCount(), 3);
    const QList<TFormatedButton::ColumnPlacement> columns = button->columnPlacements();
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(columns[i].area.width(), 20) << "column " << i;
    EXPECT_EQ(columns[0].shown, "Alpine marmot");
    // The country column's text starts with a space, unlike the first column's.
    EXPECT_EQ(columns[1].shown, " Switzerland");
}

TEST_F(ListHeaderTest, ARenamedCaptionReachesTheHeaderTheSortBarAndHeaderDat)
{
    seed({"Alpine marmot"});
    {
        TForm1& window = open();
        giveCountry("Switzerland");
        // This sort puts the country on the sort bar's first label, so the rename can be checked
        // there too.
        window.ApplySortChange(settings::SortSettings{3, false, 0, false}); // by country
        ASSERT_EQ(window.sortBar()->Label1(), designedCountry);
        ModalAnswers answers;
        // The input the rename asks for is answered with "Land", and the "&Text..." item is chosen
        // from the popup that the click below opens.
        answers.answerInput(QStringLiteral("Land"));
        chooseFromNextPopup(QStringLiteral("&Text..."));
        QLabel* caption = static_cast<QLabel*>(window.captionLabels()[1]);
        // A left-button release on caption label 1 opens its popup. The expected input prompt
        // proves that the click reached the rename.
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), caption->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(caption, &click);
        ASSERT_EQ(answers.inputs(), QStringList{QStringLiteral("Change Label Text|Enter New Text:")});

        EXPECT_EQ(caption->text(), "Land");
        EXPECT_EQ(window.header()->section(1).caption, "Land");
        EXPECT_EQ(window.sortBar()->Label1(), "Land");
        // The header's insert menu and the sort bar's field menu name the field by its new caption.
        window.header()->RemoveField(QStringLiteral("Land"));
        window.header()->showPopupMenu(window.header()->mapToGlobal(QPoint(5, 5)));
        EXPECT_TRUE(itemTexts(subMenu(window.header()->popupMenu(), "&Insert New Field")).contains("Land"));
        window.header()->popupMenu()->close();
        window.header()->InsertField(1);
        window.sortBar()->primaryMenu()->popup(window.mapToGlobal(QPoint(5, 5)));
        EXPECT_NE(findItem(window.sortBar()->primaryMenu(), {"&Primary Sort Field", "Land"}), nullptr);
        window.sortBar()->primaryMenu()->close();
        window.ApplySortChange(settings::SortSettings{}); // entry order: one list, no letters

        // "header.dat" has the new caption at once, beside "labels.dat".
        TKestoHeader written;
        // A fresh header with no fields loads the file directly, showing what was written while
        // the window is still open.
        written.setFields({});
        written.LoadFromFile(headerFile());
        EXPECT_EQ(written.section(1).caption, "Land");
        EXPECT_EQ(settings::LoadCaptions(session.folders.settings).value(1), "Land");
        // The session takes the stored captions so the reopened window starts with the renamed
        // caption, as a real restart would.
        session.captions = settings::LoadCaptions(session.folders.settings);
        closeWindow();
    }
    TForm1& window = open();
    EXPECT_EQ(window.header()->section(1).caption, "Land");
    EXPECT_EQ(window.recordListButtons().first()->column(1).text, " Switzerland")
        << "the column still shows its field";
}

TEST_F(ListHeaderTest, AHeaderWrittenUnderTheDesignedCaptionsFollowsItsFieldsAfterARename)
{
    seed({"Alpine marmot"});
    QStringList renamed;
    {
        TForm1& window = open();
        giveCountry("Switzerland");
        // Collects the captions the window shows, which at this point are the designed ones.
        for (QWidget* label : window.captionLabels())
            renamed.append(static_cast<QLabel*>(label)->text());
        closeWindow(); // "header.dat" names "Country:"
    }
    ASSERT_EQ(renamed.value(1), designedCountry);
    renamed[1] = QStringLiteral("Land");
    // The header file still names "Country:", while the session now says "Land". The reopened
    // window must still tie section 1 to field 1 and show the new caption.
    session.captions = renamed;
    TForm1& window = open();
    EXPECT_EQ(window.header()->section(1).caption, "Land");
    EXPECT_EQ(window.header()->section(1).fieldIndex, 1);
    EXPECT_EQ(window.recordListButtons().first()->column(1).text, " Switzerland");
}

TEST_F(ListHeaderTest, ADateFormatChangeShowsInTheListAtOnce)
{
    seed({"Alpine marmot"});
    TForm1& window = open();
    auto* issued = field<TDateEdit>(6);
    issued->setDate(QDate(1971, 2, 6));
    window.header()->InsertField(5); // Date Issued
    // Moving on saves the record, so the list button is built from the stored date.
    window.NextRecord();             // saved
    const TFormatedButton* button = window.recordListButtons().first();
    ASSERT_EQ(button->column(2).text, " 02/06/1971");
    issued->setDateFormat(1);
    // The signal is emitted by hand, and the list must update with no save or move in between.
    emit issued->formatChanged(1); // as its menu does
    EXPECT_EQ(button->column(2).text, " 06/02/1971");
}

TEST_F(ListHeaderTest, TheTemplateButtonShowsTheWholeNameOfItsTemplate)
{
    TForm1& window = openAt(1024, 768);
    auto* button = window.findChild<QToolButton*>(QStringLiteral("TemplateButton"));
    window.setNewRecordTemplate(QStringLiteral("US commemorative"));
    EXPECT_EQ(button->text(), "US commemorative");
    EXPECT_GE(button->width(), button->sizeHint().width()) << "the caption is not cut";
    // The button sits at the right end of the status bar, its right edge on the bar's last pixel.
    EXPECT_EQ(button->geometry().right(), window.findChild<QWidget*>("StatusBar")->width() - 1);
    window.setNewRecordTemplate(QStringLiteral("Stamps & Covers"));
    // The ampersand is doubled so Qt draws it instead of reading it as a shortcut marker.
    EXPECT_EQ(button->text(), "Stamps && Covers") << "no mnemonic";

    // A name longer than half the bar ends in an ellipsis, its beginning readable.
    const QString longName = QStringLiteral("Commemorative issues of the United States Postal Service");
    window.setNewRecordTemplate(longName);
    EXPECT_TRUE(button->text().startsWith("Commemorative")) << button->text().toStdString();
    EXPECT_TRUE(button->text().endsWith(QChar(0x2026)));
    // The width is capped at half the status bar, with one pixel of slack.
    EXPECT_LE(button->width(), window.findChild<QWidget*>("StatusBar")->width() / 2 + 1);
    // The full name is kept even though the button shows it cut.
    EXPECT_EQ(window.newRecordTemplate(), longName);
}
