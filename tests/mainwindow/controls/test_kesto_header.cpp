/*
 * Tests TKestoHeader, a header whose sections each show one field of a record list. LoadFromFile
 * and SaveToFile read and write layouts in the byte form that headerBytes builds. Each caption is
 * matched against the fields from setFields to give the section's fieldIndex. Stored widths are
 * scaled so the sections fill the header. Loads, resizes, inserts, moves, removes, renames and
 * UpdatePercents emit hChanged. The popup menu inserts and removes fields, works with templates
 * through the setTemplates callbacks and opens help.
 */
#include "AnsweredBoxes.h"
#include "HelpRequests.h"
#include "mainwindow/controls/TKestoHeader.h"
#include "MenuPaths.h"
#include "ModalAnswers.h"
#include "settings/StreamError.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using controls::FieldKind;

namespace {

// Field indexes run 0 to 5 in this order. The insert menu never offers the Memo and Picture
// fields.
controls::FieldList stampFields()
{
    return {{QStringLiteral("Description"), FieldKind::Text}, {QStringLiteral("Country"), FieldKind::Text},
            {QStringLiteral("Notes"), FieldKind::Memo},       {QStringLiteral("Picture"), FieldKind::Picture},
            {QStringLiteral("Cost"), FieldKind::Other},       {QStringLiteral("Issued"), FieldKind::Other}};
}

// The layout is one leading byte, then for each section a tag byte, a length byte and the caption.
// The width follows as one signed byte when it fits in -128..127, or otherwise as two bytes, low
// byte first, under another tag. A zero byte closes the layout. For example, 280 is written as
// 0x18, 0x01.
QByteArray headerBytes(const QList<std::pair<QByteArray, int>>& sections)
{
    QByteArray bytes("\x01", 1);
    for (const auto& [caption, width] : sections) {
        bytes += char(6) + QByteArray(1, char(caption.size())) + caption;
        if (width >= -128 && width <= 127)
            bytes += QByteArray(1, char(2)) + char(width);
        else
            bytes += QByteArray(1, char(3)) + char(width & 0xff) + char((width >> 8) & 0xff);
    }
    return bytes + QByteArray(1, '\0');
}

QStringList captionsOf(const TKestoHeader& header)
{
    QStringList captions;
    for (const auto& section : header.sections())
        captions.append(section.caption);
    return captions;
}

QList<int> widthsOf(const TKestoHeader& header)
{
    QList<int> widths;
    for (const auto& section : header.sections())
        widths.append(section.width);
    return widths;
}

struct Header : ::testing::Test
{
    QTemporaryDir folder;
    QWidget window;
    TKestoHeader* header = new TKestoHeader(&window);

    Header()
    {
        window.resize(420, 60);
        // The header is 400 wide, so layouts whose widths add up to 400 load unscaled.
        header->setGeometry(0, 0, 400, 20);
        header->setFields(stampFields());
        window.show();
    }
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    void load(const QList<std::pair<QByteArray, int>>& sections)
    {
        writeFile(path("header.dat"), headerBytes(sections));
        header->LoadFromFile(path("header.dat"));
    }

    QAction* menuItem(const QStringList& itemPath)
    {
        // The popup opens only if it is not already open, so a chain of lookups uses the same
        // menu.
        if (!header->popupMenu()->isVisible())
            header->showPopupMenu(header->mapToGlobal(QPoint(5, 5)));
        return findItem(header->popupMenu(), itemPath);
    }
    void choose(const QStringList& itemPath)
    {
        QAction* action = menuItem(itemPath);
        ASSERT_NE(action, nullptr) << itemPath.join(QLatin1Char('/')).toStdString();
        action->trigger();
        // The menu is closed after the action runs, so the next lookup opens it again.
        header->popupMenu()->close();
    }
};

} // namespace

TEST_F(Header, SaveWritesCaptionsAndWidthsInTheValueStream)
{
    load({{"Country", 120}, {"Cost", 280}});
    header->SaveToFile(path("saved.dat"));
    EXPECT_EQ(readFile(path("saved.dat")), headerBytes({{"Country", 120}, {"Cost", 280}}));
}

TEST_F(Header, LoadRoundTripsAndFindsTheFields)
{
    load({{"Cost", 80}, {"Description", 280}, {"Gone", 40}});
    EXPECT_EQ(captionsOf(*header), QStringList({"Cost", "Description", "Gone"}));
    EXPECT_EQ(widthsOf(*header), QList<int>({80, 280, 40}));
    // fieldIndex is the position in stampFields. A caption naming no field keeps its section with
    // -1, and that section is saved back unchanged.
    EXPECT_EQ(header->section(0).fieldIndex, 4);
    EXPECT_EQ(header->section(1).fieldIndex, 0);
    EXPECT_EQ(header->section(2).fieldIndex, -1) << "a caption that names no field";
    header->SaveToFile(path("again.dat"));
    EXPECT_EQ(readFile(path("again.dat")), readFile(path("header.dat")));
}

TEST_F(Header, LayoutsWithoutSectionsGiveTheFirstTwoFields)
{
    struct Case
    {
        const char* name;
        std::optional<QByteArray> content; // nothing: no file at all
        bool readThrough;
    };
    const Case cases[] = {
        {"an empty list", QByteArray("\x01\x00", 2), true},
        {"no file", std::nullopt, false},
        {"an empty file", QByteArray(), false},
        {"a damaged first section", QByteArray("\x01\x06\x07", 3) + "Cou", false}, // 7 bytes promised
    };
    for (const Case& c : cases) {
        QFile::remove(path("header.dat"));
        if (c.content)
            writeFile(path("header.dat"), *c.content);
        // Only the empty list reads through and returns true. All four cases fall back to
        // Description and Country, and together they fill the 400 pixels.
        EXPECT_EQ(header->LoadFromFile(path("header.dat")), c.readThrough) << c.name;
        EXPECT_EQ(captionsOf(*header), QStringList({"Description", "Country"})) << c.name;
        // As their captions need the room, and filling the header.
        const QList<int> widths = widthsOf(*header);
        EXPECT_GT(widths[0], widths[1]) << c.name;
        EXPECT_EQ(widths[0] + widths[1], 400) << c.name;
    }
}

TEST_F(Header, ACutOffLayoutKeepsTheSectionsReadWhole)
{
    QByteArray bytes = headerBytes({{"Country", 120}, {"Cost", 90}, {"Description", 60}});
    // Chopping 6 bytes removes the closing zero, the two bytes of width 60 and "ion". The two
    // whole sections are kept and the load returns false.
    bytes.chop(6); // into the third section's caption
    writeFile(path("header.dat"), bytes);
    EXPECT_FALSE(header->LoadFromFile(path("header.dat")));
    EXPECT_EQ(captionsOf(*header), QStringList({"Country", "Cost"}));
}

TEST_F(Header, SaveToAnUnwritablePlaceThrows)
{
    load({{"Country", 120}});
    EXPECT_THROW(header->SaveToFile(path("no/such/folder/header.dat")), settings::StreamError);
}

TEST_F(Header, PercentagesAreRoundedSharesOfTheHeaderWidth)
{
    load({{"Country", 100}, {"Cost", 133}, {"Description", 165}, {"Issued", 2}});
    EXPECT_EQ(header->SectionPercent(0), 25);
    // 133 / 400 is 33.25, giving 33, and 2 / 400 is 0.5, which rounds up to 1.
    EXPECT_EQ(header->SectionPercent(1), 33); // 33.25
    EXPECT_EQ(header->SectionPercent(3), 1);  // 0.5 rounds up
}

TEST_F(Header, TheSectionsFillTheHeaderAndScaleWithIt)
{
    QSignalSpy changes(header, &TKestoHeader::hChanged);
    load({{"Country", 50}, {"Cost", 70}, {"Description", 80}}); // stored for a header of 200
    // The stored widths add up to 200, so in the 400-wide header each is doubled. That makes them
    // 25 %, 35 % and 40 % of the width.
    EXPECT_EQ(widthsOf(*header), QList<int>({100, 140, 160}));
    header->resize(200, 20);
    EXPECT_EQ(widthsOf(*header), QList<int>({50, 70, 80}));
    EXPECT_EQ(header->SectionPercent(0), 25);
    EXPECT_EQ(changes.count(), 2) << "a new width is a change";
    // However often it is resized, the shares stay exact.
    for (int width = 201; width < 260; ++width)
        header->resize(width, 20);
    header->resize(403, 20);
    // Widths are taken from the shares each time, not from the previous widths. At 403 the shares
    // are 100.75, 141.05 and 161.2, which round to 101, 141 and 161 and still add up to 403.
    EXPECT_EQ(widthsOf(*header), QList<int>({101, 141, 161}));
    header->resize(400, 20);
    EXPECT_EQ(widthsOf(*header), QList<int>({100, 140, 160}));
    // Before the header is shown its sections are laid out for the width it has.
    TKestoHeader hidden;
    hidden.setFields(stampFields());
    hidden.resize(300, 20);
    hidden.LoadFromFile(path("header.dat"));
    hidden.resize(600, 20);
    // The file is loaded at width 300 and the header is then resized to 600. The result of 150,
    // 210 and 240 shows the 25/35/40 shares were kept.
    EXPECT_EQ(widthsOf(hidden), QList<int>({150, 210, 240}));
}

TEST_F(Header, TheHeaderFollowsRenamedCaptions)
{
    load({{"Country", 120}, {"Cost", 280}});
    QStringList captions{"Description", "Land", "Notes", "Picture", "Price", "Issued"};
    QSignalSpy changes(header, &TKestoHeader::hChanged);
    // RefreshCaptions takes one caption per field index, so Country (1) becomes Land and Cost (4)
    // becomes Price. The widths stay as they were, and a single change is signalled.
    header->RefreshCaptions(captions);
    EXPECT_EQ(captionsOf(*header), QStringList({"Land", "Price"}));
    EXPECT_EQ(widthsOf(*header), QList<int>({120, 280}));
    EXPECT_EQ(changes.count(), 1);
    header->SaveToFile(path("header.dat"));
    EXPECT_EQ(readFile(path("header.dat")), headerBytes({{"Land", 120}, {"Price", 280}}));

    // A second rename still finds the field by its index.
    captions[1] = QStringLiteral("Nation");
    header->RefreshCaptions(captions);
    EXPECT_EQ(header->section(0).caption, QStringLiteral("Nation"));
    // The insert menu offers the new captions.
    header->showPopupMenu(header->mapToGlobal(QPoint(5, 5)));
    // Fields 0 and 5 are not shown and kept their captions, so the insert list is the same as
    // before.
    EXPECT_EQ(itemTexts(subMenu(header->popupMenu(), QStringLiteral("&Insert New Field"))),
              QStringList({"Description", "Issued"}));
    header->popupMenu()->close();
}

TEST_F(Header, ALayoutNamingTheDesignedCaptionsFindsTheRenamedFields)
{
    controls::FieldList fields = stampFields();
    // Field 1 is shown as Land and carries Country as its third value. A layout naming Country
    // therefore maps to index 1 and shows the current caption.
    fields[1] = {QStringLiteral("Land"), FieldKind::Text, QStringLiteral("Country")};
    header->setFields(fields);
    load({{"Description", 200}, {"Country", 200}});
    EXPECT_EQ(header->section(1).fieldIndex, 1);
    EXPECT_EQ(captionsOf(*header), QStringList({"Description", "Land"})) << "shown and saved as it is now";
}

TEST_F(Header, EveryChangeSignals)
{
    QSignalSpy changes(header, &TKestoHeader::hChanged);
    load({{"Country", 120}, {"Cost", 90}});
    EXPECT_EQ(changes.count(), 1);
    header->InsertField(0);
    header->MoveSection(2, 0);
    header->ResizeSection(0, 70);
    header->RemoveField(QStringLiteral("Cost"));
    header->UpdatePercents();
    // The load gives one signal and each of the five calls gives one, making 6. InsertField(0)
    // appends Description and MoveSection(2, 0) brings it to the front.
    EXPECT_EQ(changes.count(), 6);
    EXPECT_EQ(captionsOf(*header), QStringList({"Description", "Country"}));
}

TEST_F(Header, InsertMenuOffersFieldsNotShownThatCanBeColumns)
{
    load({{"Country", 120}, {"Cost", 90}});
    header->showPopupMenu(header->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(itemTexts(header->popupMenu()),
              QStringList({"&Insert New Field", "&Remove Field", "-", "&Load From Template",
                           "&Save As Template", "&Delete Template", "-", "&Help"}));
    EXPECT_EQ(itemTexts(subMenu(header->popupMenu(), QStringLiteral("&Insert New Field"))),
              QStringList({"Description", "Issued"}));
    // The remove submenu lists the captions now shown, in section order.
    EXPECT_EQ(itemTexts(subMenu(header->popupMenu(), QStringLiteral("&Remove Field"))),
              QStringList({"Country", "Cost"}));
    header->popupMenu()->close();

    choose({"&Insert New Field", "Issued"});
    EXPECT_EQ(captionsOf(*header), QStringList({"Country", "Cost", "Issued"}));
    // A field inserted from the menu goes at the end, with its field index.
    EXPECT_EQ(header->section(2).fieldIndex, 5);
    choose({"&Remove Field", "Country"});
    EXPECT_EQ(captionsOf(*header), QStringList({"Cost", "Issued"}));
}

TEST_F(Header, RemoveIsDisabledWithOneSection)
{
    load({{"Country", 120}});
    EXPECT_FALSE(menuItem({"&Remove Field"})->isEnabled());
    header->popupMenu()->close();
    // With one section, Remove is disabled in the menu and RemoveField leaves the section in
    // place.
    header->RemoveField(QStringLiteral("Country"));
    EXPECT_EQ(header->sectionCount(), 1) << "the record list keeps one column at least";
}

TEST_F(Header, ANewSectionTakesHalfOfAWideSectionAndARemovedOneLeavesItsWidthBeside)
{
    struct Case
    {
        const char* name;
        QList<std::pair<QByteArray, int>> before;
        QList<int> after;
    };
    // In both cases the new section goes last. With 100 and 300, the last section is halved. With
    // 390 and 10, the narrow last one is passed over, and 390 is halved into 195 and 195.
    const Case cases[] = {
        {"the last section halves", {{"Country", 100}, {"Cost", 300}}, {100, 150, 150}},
        {"the last is narrow: the nearest wide one halves", {{"Country", 390}, {"Cost", 10}}, {195, 10, 195}},
    };
    for (const Case& c : cases) {
        load(c.before);
        header->InsertField(5);
        EXPECT_EQ(widthsOf(*header), c.after) << c.name;
    }
    header->resize(57, 20);
    load({{"Country", 19}, {"Cost", 19}, {"Description", 19}});
    header->InsertField(5);
    // None of the 19-wide sections is 20 wide, so the first of the widest splits. It keeps 10 and
    // gives 9 to the new section.
    EXPECT_EQ(widthsOf(*header), QList<int>({10, 19, 19, 9})) << "nothing 20 wide: the widest halves";

    header->resize(400, 20);
    load({{"Country", 100}, {"Cost", 100}, {"Description", 200}});
    header->RemoveField(QStringLiteral("Cost"));
    // The removed section's 100 goes to its left neighbour.
    EXPECT_EQ(widthsOf(*header), QList<int>({200, 200})) << "to the left neighbour";
    header->RemoveField(QStringLiteral("Country"));
    // The first section has no left neighbour, so its 200 goes to the right.
    EXPECT_EQ(widthsOf(*header), QList<int>({400})) << "the first one's to the right";
}

TEST_F(Header, DraggingABorderResizesTheSectionsOnEitherSide)
{
    load({{"Country", 100}, {"Cost", 100}, {"Description", 200}});
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(102, 10)); // within 4 pixels of the border at 100
    QTest::mouseMove(header, QPoint(150, 10));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(150, 10));
    // The press lands 2 pixels right of the border at 100, and that offset is kept. Releasing at
    // 150 puts the border at 148, and 148 / 400 rounds to 37.
    EXPECT_EQ(widthsOf(*header), QList<int>({148, 52, 200}));
    EXPECT_EQ(header->SectionPercent(0), 37);

    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(148, 10));
    QTest::mouseMove(header, QPoint(2, 10));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(2, 10));
    EXPECT_EQ(widthsOf(*header), QList<int>({4, 196, 200})) << "a section left narrower than 4 pixels gets 4";

    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(200, 10));
    QTest::mouseMove(header, QPoint(399, 10));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(399, 10));
    // Dragging the border at 200 to 399 would leave the last section 1 pixel wide, so it keeps 4
    // and the middle one takes 392.
    EXPECT_EQ(widthsOf(*header), QList<int>({4, 392, 4})) << "nor is the neighbour";

    // The last section is resized from its left border; the header's right edge is no border.
    header->ResizeSection(2, 100);
    EXPECT_EQ(widthsOf(*header), QList<int>({4, 296, 100}));
    // After ResizeSection(2, 100) the middle section absorbs the difference. The last border is
    // now at 300, so a press at 398 grabs nothing.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(398, 10));
    QTest::mouseMove(header, QPoint(330, 10));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(330, 10));
    EXPECT_EQ(widthsOf(*header), QList<int>({4, 296, 100}));
}

TEST_F(Header, DraggingASectionMovesIt)
{
    load({{"Country", 100}, {"Cost", 100}, {"Description", 100}}); // a third each: 133, 134, 133
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseMove(header, QPoint(120, 10));
    QTest::mouseMove(header, QPoint(350, 10));
    // The press is in the first section (0 to 133). Passing through 120 and releasing at 350 in
    // the third section moves Country to the end.
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(350, 10));
    EXPECT_EQ(captionsOf(*header), QStringList({"Cost", "Description", "Country"}));

    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(350, 10));
    QTest::mouseMove(header, QPoint(150, 10));
    // Releasing at y 40, below the 20-high header, leaves the order unchanged.
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(150, 40)); // dropped below the header
    EXPECT_EQ(captionsOf(*header), QStringList({"Cost", "Description", "Country"}));

    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_EQ(captionsOf(*header), QStringList({"Cost", "Description", "Country"}))
        << "a click moves nothing";
}

TEST_F(Header, OneSectionIgnoresTheMouse)
{
    load({{"Country", 100}});
    // A single section fills all 400 pixels, whatever width was stored.
    EXPECT_EQ(widthsOf(*header), QList<int>({400}));
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(398, 10));
    QTest::mouseMove(header, QPoint(200, 10));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(widthsOf(*header), QList<int>({400}));
}

TEST_F(Header, HeaderTemplates)
{
    load({{"Country", 100}});
    QStringList added;
    bool loadSucceeds = false;
    // The four callbacks are called in turn. The first gives the template names listed under Load
    // From Template. The second is called when one of those is chosen, and it returns false here,
    // so an error box appears. The third receives the name typed for Save As Template, and the
    // fourth does nothing.
    header->setTemplates({[] { return QStringList{QStringLiteral("Wide")}; },
                          [&](const QString&) { return loadSucceeds; },
                          [&](const QString& name) {
                              added.append(name);
                              return true;
                          },
                          [](const QString&) {}});
    ModalWatcher boxes;
    ModalAnswers answers;
    choose({"&Load From Template", "Wide"});
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error Loading Template.")});
    // The answer is queued before the menu choice because the input box opens while the action
    // runs.
    answers.answerInput(QStringLiteral("Narrow"));
    choose({"&Save As Template"});
    EXPECT_EQ(answers.inputs(), QStringList{QStringLiteral("Save Header As Template|Template Name:")});
    EXPECT_EQ(added, QStringList{QStringLiteral("Narrow")});
}

TEST_F(Header, RightClickOpensTheMenuAndHelpOpensTheContext)
{
    load({{"Country", 100}});
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), header->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(header, &rightClick);
    EXPECT_TRUE(header->popupMenu()->isVisible());
    header->popupMenu()->close();
    HelpRequests help;
    // setHelpContext sets the number that the Help item sends, which HelpRequests records.
    header->setHelpContext(28);
    choose({"&Help"});
    EXPECT_EQ(help.contexts(), QList<int>{28});
}
