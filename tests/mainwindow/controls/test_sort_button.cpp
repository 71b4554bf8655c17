/*
 * Exercises the three-part sort bar: its layout, glyphs and captions, the click signals, and the
 * popup menus for the primary sort field, the secondary sort field and the filter scope. The
 * SortBar fixture shows a bar that knows the five stamp fields. Its item helper pops a menu up the
 * way the bar's own popup calls do and then searches it. Its choose helper listens to one sort
 * signal, triggers a menu path and returns the SortSettings emitted, if any. Filter templates
 * arrive as four callbacks: list, load, save and delete. The Load and Save entries appear only
 * once something is connected to quickFilter.
 */
#include "AnsweredBoxes.h"
#include "HelpRequests.h"
#include "mainwindow/controls/TNoFocusBitBtn.h"
#include "mainwindow/controls/TSortButton.h"
#include "MenuPaths.h"
#include "ModalAnswers.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

using controls::FieldKind;
using settings::SortSettings;

namespace {

// Columns: Description 2, Country 3, Notes 4 (memo), Picture 5, Cost 6 (numeric).
constexpr quint8 description = 2, country = 3, notes = 4, picture = 5, cost = 6;

// The list order fixes the column numbers: the first field is column 2, matching the constants
// above. The Memo and Picture kinds are the ones the primary menu disables.
controls::FieldList stampFields()
{
    return {{QStringLiteral("Description"), FieldKind::Text},
            {QStringLiteral("Country"), FieldKind::Text},
            {QStringLiteral("Notes"), FieldKind::Memo},
            {QStringLiteral("Picture"), FieldKind::Picture},
            {QStringLiteral("Cost"), FieldKind::Other}};
}

// Aggregate order is primary column, primary descending, secondary column, secondary descending,
// the same order describe reads them in. Column 0 reads as Entry Order for the primary and NONE
// for the secondary.
SortSettings sortOf(quint8 primary, bool primaryDown, quint8 secondary, bool secondaryDown)
{
    return {primary, primaryDown, secondary, secondaryDown};
}

// Gives a short form for failure messages: sortOf(6, true, 2, false) becomes "6" + "v " + "2" +
// "^", that is "6v 2^".
std::string describe(const SortSettings& s)
{
    return std::to_string(s.primaryColumn) + (s.primaryDescending ? "v " : "^ ") +
           std::to_string(s.secondaryColumn) + (s.secondaryDescending ? "v" : "^");
}

struct SortBar : ::testing::Test
{
    QWidget window;
    // Members are initialised in declaration order, so window already exists when the bar is
    // created as its child. The window then deletes the bar when the fixture is destroyed.
    TSortButton* bar = new TSortButton(&window);

    SortBar()
    {
        window.resize(320, 40);
        // The fields are set before the first show, so every menu the tests open lists these five
        // columns.
        bar->setFields(stampFields());
        window.show();
    }

    // Opens a menu the way F6 … F8 do, and finds an item in it.
    QAction* item(QMenu* menu, const QStringList& path)
    {
        // A menu that is already open is searched as it stands. Several lookups in a row, as in
        // LoadAndDeleteAreDisabledWithoutTemplates, therefore share one popup.
        if (!menu->isVisible()) {
            // Any menu that is neither the primary nor the secondary menu is taken to be the
            // filter menu.
            if (menu == bar->primaryMenu())
                bar->popupPrimaryMenu();
            else if (menu == bar->secondaryMenu())
                bar->popupSecondaryMenu();
            else
                bar->popupFilterMenu();
        }
        return findItem(menu, path);
    }

    // The settings a menu choice hands over, or nothing when it emits nothing.
    std::optional<SortSettings> choose(QMenu* menu, const QStringList& path,
                                       void (TSortButton::*signal)(const SortSettings&))
    {
        // Stays empty unless the signal fires during trigger. This lets a case tell "emits
        // nothing" apart from emitting default settings.
        std::optional<SortSettings> chosen;
        // Sender and receiver live on the same thread, so the lambda runs directly inside
        // trigger() and chosen is filled before trigger returns.
        auto connection = QObject::connect(bar, signal, [&](const SortSettings& s) { chosen = s; });
        QAction* action = item(menu, path);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void. The path is printed so a missing caption can be found.
        EXPECT_NE(action, nullptr) << path.join(QLatin1Char('/')).toStdString();
        if (action)
            action->trigger();
        // The lambda holds a reference to the local chosen. It must be disconnected before chosen
        // goes out of scope, or a later emission would write to a dead variable.
        QObject::disconnect(connection);
        // Closing the menu makes the next item call pop it up afresh with the settings shown at
        // that time.
        menu->close();
        return chosen;
    }
};

} // namespace

// A default bar is 300 by 20, cut into three 100-pixel parts. A width of 301 gives 100 + 100 +
// 101, because the spare pixel goes to the last part.
TEST_F(SortBar, ThreePartsShareTheWidth)
{
    TSortButton fresh;
    fresh.show();
    EXPECT_EQ(fresh.size(), QSize(300, 20));
    EXPECT_EQ(fresh.primaryPart()->geometry(), QRect(0, 0, 100, 20));
    EXPECT_EQ(fresh.secondaryPart()->geometry(), QRect(100, 0, 100, 20));
    EXPECT_EQ(fresh.filterPart()->geometry(), QRect(200, 0, 100, 20));
    bar->resize(301, 20);
    EXPECT_EQ(bar->filterPart()->geometry(), QRect(200, 0, 101, 20)) << "the filter part takes the rest";
    for (TNoFocusBitBtn* part : {bar->primaryPart(), bar->secondaryPart(), bar->filterPart()}) {
        EXPECT_EQ(part->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(part->glyphMargin(), 1);
    }
}

TEST_F(SortBar, GlyphsShowTheDirections)
{
    // The fixture's bar starts with the primary part showing descending and the secondary part
    // showing ascending, before any settings are shown.
    EXPECT_TRUE(bar->IsDown1());
    EXPECT_FALSE(bar->IsDown2());
    EXPECT_EQ(bar->primaryPart()->glyph().toImage(), bar->DownBmp().toImage());
    EXPECT_EQ(bar->secondaryPart()->glyph().toImage(), bar->UpBmp().toImage());
    EXPECT_EQ(bar->filterPart()->glyph().toImage(), bar->FilterBmp().toImage());
    // SetLabels takes label and descending flag per part. Each glyph follows its flag: DownBmp for
    // true, UpBmp for false.
    bar->SetLabels(QStringLiteral("A"), false, QStringLiteral("B"), true);
    EXPECT_EQ(bar->primaryPart()->glyph().toImage(), bar->UpBmp().toImage());
    EXPECT_EQ(bar->secondaryPart()->glyph().toImage(), bar->DownBmp().toImage());
    EXPECT_EQ(bar->Label1(), QStringLiteral("A"));
    EXPECT_EQ(bar->Label2(), QStringLiteral("B"));
}

TEST_F(SortBar, CaptionsShowTheSortSettings)
{
    struct Case
    {
        SortSettings sort;
        const char* label1;
        const char* label2;
    };
    // The third case uses secondary column 1, which no field of stampFields occupies, so it reads
    // NONE just like column 0. The direction flags are copied straight into IsDown1 and IsDown2.
    const Case cases[] = {
        {sortOf(0, false, 0, false), "Entry Order", "NONE"},
        {sortOf(country, true, cost, false), "Country", "Cost"},
        {sortOf(cost, false, 1, false), "Cost", "NONE"},
    };
    for (const Case& c : cases) {
        bar->ShowSortSettings(c.sort);
        EXPECT_EQ(bar->Label1(), QString::fromLatin1(c.label1));
        EXPECT_EQ(bar->Label2(), QString::fromLatin1(c.label2));
        EXPECT_EQ(bar->IsDown1(), c.sort.primaryDescending);
        EXPECT_EQ(bar->IsDown2(), c.sort.secondaryDescending);
    }
}

TEST_F(SortBar, FilterPartShowsTheScope)
{
    const char* texts[] = {"All Records", "Normal Filter", "Reversed Filter"};
    // Scopes 0, 1 and 2 index the captions in texts directly.
    for (int scope = 0; scope < 3; ++scope) {
        bar->setFilterState(scope);
        EXPECT_EQ(bar->filterPart()->text(), QString::fromLatin1(texts[scope]));
    }
    // Scope 2 is still in force from the loop, and 7 leaves it unchanged.
    bar->setFilterState(7);
    EXPECT_EQ(bar->FilterState(), 2) << "a scope outside the three is ignored";
}

TEST_F(SortBar, HintsGoToTheParts)
{
    bar->setHint1(QStringLiteral("one"));
    bar->setHint2(QStringLiteral("two"));
    bar->setHint3(QStringLiteral("three"));
    EXPECT_EQ(bar->primaryPart()->toolTip(), QStringLiteral("one"));
    EXPECT_EQ(bar->secondaryPart()->toolTip(), QStringLiteral("two"));
    EXPECT_EQ(bar->filterPart()->toolTip(), QStringLiteral("three"));
}

// Both sort parts share the clicked signal, while the filter part has a signal of its own.
TEST_F(SortBar, LeftClicksSignalSortOrFilter)
{
    QSignalSpy sortClicks(bar, &TSortButton::clicked);
    QSignalSpy filterClicks(bar, &TSortButton::filterClicked);
    QTest::mouseClick(bar->primaryPart(), Qt::LeftButton);
    QTest::mouseClick(bar->secondaryPart(), Qt::LeftButton);
    EXPECT_EQ(sortClicks.count(), 2);
    EXPECT_EQ(filterClicks.count(), 0);
    QTest::mouseClick(bar->filterPart(), Qt::LeftButton);
    EXPECT_EQ(filterClicks.count(), 1);
}

TEST_F(SortBar, RightClickOpensThePartsMenu)
{
    // The event carries the local point (5, 5) and its global equivalent. sendEvent delivers it at
    // once, so the menu is already visible on the next line.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 bar->secondaryPart()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(bar->secondaryPart(), &rightClick);
    EXPECT_TRUE(bar->secondaryMenu()->isVisible());
    EXPECT_FALSE(bar->primaryMenu()->isVisible());
    EXPECT_EQ(itemTexts(bar->secondaryMenu()),
              QStringList({QStringLiteral("&Secondary Sort Field"), QStringLiteral("Sort &Direction"),
                           QStringLiteral("-"), QStringLiteral("&Help")}));
    bar->secondaryMenu()->close();
}

TEST_F(SortBar, PrimaryMenuListsTheFields)
{
    // Country ascending with no secondary, so only Country should be checked and the Ascending
    // item should carry the check.
    bar->ShowSortSettings(sortOf(country, false, 0, false));
    bar->popupPrimaryMenu();
    QMenu* menu = bar->primaryMenu();
    EXPECT_EQ(itemTexts(menu),
              QStringList({QStringLiteral("&Primary Sort Field"), QStringLiteral("&Sort Direction"),
                           QStringLiteral("-"), QStringLiteral("&Help")}));
    QMenu* fields = subMenu(menu, QStringLiteral("&Primary Sort Field"));
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(itemTexts(fields),
              QStringList({"Entry Order", "Description", "Country", "Notes", "Picture", "Cost"}));
    for (QAction* action : fields->actions()) {
        // Notes (Memo) and Picture cannot be the primary sort key. Entry Order and the other
        // fields stay enabled.
        const bool shouldBeEnabled = action->text() != QStringLiteral("Notes") && action->text() != "Picture";
        EXPECT_EQ(action->isEnabled(), shouldBeEnabled) << action->text().toStdString();
        EXPECT_EQ(action->isChecked(), action->text() == QStringLiteral("Country"))
            << action->text().toStdString();
    }
    QMenu* direction = subMenu(menu, QStringLiteral("&Sort Direction"));
    EXPECT_TRUE(findItem(direction, {"Ascending"})->isChecked()) << "follows IsDown1";
    EXPECT_FALSE(findItem(direction, {"Descending"})->isChecked());
    menu->close();
}

TEST_F(SortBar, SortChoicesHandOverTheSettingsTheyLeadTo)
{
    using Signal = void (TSortButton::*)(const SortSettings&);
    const Signal sortBy = &TSortButton::sortByClicked;
    const Signal sort1 = &TSortButton::sort1MenuClicked;
    const Signal sort2 = &TSortButton::sort2MenuClicked;
    struct Case
    {
        const char* name;
        SortSettings before;
        bool secondaryMenu;
        QStringList item;
        Signal signal;
        std::optional<SortSettings> after;
    };
    const QStringList primaryField{"&Primary Sort Field"};
    const QStringList primaryDirection{"&Sort Direction"};
    const QStringList secondaryField{"&Secondary Sort Field"};
    // The rules these cases pin down: picking the current secondary as primary clears the
    // secondary column but keeps its direction flag; Entry Order zeroes both columns and keeps
    // both directions; a text secondary under a text primary takes the primary's direction, while
    // a numeric one such as Cost keeps its own; re-choosing what is in force emits nothing.
    const Case cases[] = {
        {"a numeric primary field", sortOf(country, true, description, true), false,
         primaryField + QStringList{"Cost"}, sortBy, sortOf(cost, true, description, true)},
        {"the secondary field as primary clears the secondary", sortOf(country, false, cost, true), false,
         primaryField + QStringList{"Cost"}, sortBy, sortOf(cost, false, 0, true)},
        {"Entry Order clears both", sortOf(country, true, description, false), false,
         primaryField + QStringList{"Entry Order"}, sortBy, sortOf(0, true, 0, false)},
        {"text over text: the secondary direction follows", sortOf(cost, true, description, false), false,
         primaryField + QStringList{"Country"}, sortBy, sortOf(country, true, description, true)},
        {"the primary field in force does nothing", sortOf(country, false, 0, false), false,
         primaryField + QStringList{"Country"}, sortBy, std::nullopt},
        {"primary descending over text: the secondary follows", sortOf(country, false, description, false),
         false, primaryDirection + QStringList{"Descending"}, sort1,
         sortOf(country, true, description, true)},
        {"a numeric secondary keeps its direction", sortOf(country, false, cost, false), false,
         primaryDirection + QStringList{"Descending"}, sort1, sortOf(country, true, cost, false)},
        {"back to ascending", sortOf(cost, true, 0, false), false,
         primaryDirection + QStringList{"Ascending"}, sort1, sortOf(cost, false, 0, false)},
        {"the primary direction in force does nothing", sortOf(cost, true, 0, false), false,
         primaryDirection + QStringList{"Descending"}, sort1, std::nullopt},
        {"a text secondary takes the primary's direction", sortOf(country, true, 0, false), true,
         secondaryField + QStringList{"Description"}, sortBy, sortOf(country, true, description, true)},
        {"NONE clears the secondary", sortOf(country, true, cost, false), true,
         secondaryField + QStringList{"NONE"}, sortBy, sortOf(country, true, 0, false)},
        {"secondary descending",
         sortOf(country, true, cost, false),
         true,
         {"Sort &Direction", "Descending"},
         sort2,
         sortOf(country, true, cost, true)},
    };
    for (const Case& c : cases) {
        // Each case starts from its own settings, because one bar is shared by every case of the
        // loop.
        bar->ShowSortSettings(c.before);
        const auto chosen =
            choose(c.secondaryMenu ? bar->secondaryMenu() : bar->primaryMenu(), c.item, c.signal);
        // ASSERT ends the loop when presence differs, so *c.after below is never read when it is
        // empty.
        ASSERT_EQ(chosen.has_value(), c.after.has_value()) << c.name;
        if (chosen) {
            EXPECT_EQ(*chosen, *c.after) << c.name << ": got " << describe(*chosen);
        }
        // Choosing only emits. The bar keeps showing the old settings until ShowSortSettings is
        // called again.
        EXPECT_EQ(bar->sortSettings(), c.before) << "the bar waits for the window to show the new settings";
    }
}

TEST_F(SortBar, SecondaryMenuDisablesWhatCannotBeChosen)
{
    struct Case
    {
        const char* name;
        SortSettings sort;
        QStringList enabledFields;
        bool directionItem;
        bool ascending;
        bool descending;
    };
    // The primary field and the Notes and Picture fields are never offered as secondary. With
    // Entry Order as primary, Country is offered too. With a text secondary under a text primary,
    // only the direction in force stays enabled. With no secondary, the Direction item is disabled
    // while its two entries stay enabled.
    const Case cases[] = {
        {"text primary, numeric secondary",
         sortOf(country, false, cost, false),
         {"NONE", "Description", "Cost"},
         true,
         true,
         true},
        {"two text fields: only the direction in force",
         sortOf(country, true, description, true),
         {"NONE", "Description", "Cost"},
         true,
         false,
         true},
        {"entry order: no direction",
         sortOf(0, false, cost, false),
         {"NONE", "Description", "Country", "Cost"},
         true,
         false,
         false},
        {"no secondary: no direction item",
         sortOf(cost, false, 0, false),
         {"NONE", "Description", "Country"},
         false,
         true,
         true},
    };
    for (const Case& c : cases) {
        bar->ShowSortSettings(c.sort);
        // The menu is popped up again for each case, so its items reflect the settings just shown.
        bar->popupSecondaryMenu();
        QMenu* fields = subMenu(bar->secondaryMenu(), QStringLiteral("&Secondary Sort Field"));
        ASSERT_NE(fields, nullptr);
        QStringList enabled;
        for (QAction* action : fields->actions())
            if (action->isEnabled())
                enabled.append(action->text());
        EXPECT_EQ(enabled, c.enabledFields) << c.name;
        QAction* direction = findItem(bar->secondaryMenu(), {"Sort &Direction"});
        EXPECT_EQ(direction->isEnabled(), c.directionItem) << c.name;
        EXPECT_EQ(findItem(direction->menu(), {"Ascending"})->isEnabled(), c.ascending) << c.name;
        EXPECT_EQ(findItem(direction->menu(), {"Descending"})->isEnabled(), c.descending) << c.name;
        bar->secondaryMenu()->close();
    }
}

TEST_F(SortBar, FilterMenuSetsTheScope)
{
    bar->setFilterState(TSortButton::NormalFilter);
    bar->popupFilterMenu();
    // The item for the scope in force is disabled, so the current scope cannot be chosen again.
    EXPECT_FALSE(findItem(bar->filterMenu(), {"&Normal Filter"})->isEnabled()) << "the scope in force";
    EXPECT_TRUE(findItem(bar->filterMenu(), {"&All Records"})->isEnabled());
    QSignalSpy menuClicks(bar, &TSortButton::filterMenuClicked);
    int stateWhenSignalled = -1;
    // Reading FilterState inside the slot shows that the new scope is stored before
    // filterMenuClicked is emitted.
    QObject::connect(bar, &TSortButton::filterMenuClicked, [&] { stateWhenSignalled = bar->FilterState(); });
    findItem(bar->filterMenu(), {"&Reversed Filter"})->trigger();
    bar->filterMenu()->close();
    EXPECT_EQ(menuClicks.count(), 1);
    EXPECT_EQ(stateWhenSignalled, TSortButton::ReversedFilter);
    EXPECT_EQ(bar->filterPart()->text(), QStringLiteral("Reversed Filter"));
}

TEST_F(SortBar, FilterTemplatesNeedAQuickFilterReceiver)
{
    // Four callbacks in order: list the template names, load one by name, save under a name,
    // delete by name.
    bar->setFilterTemplates({[] { return QStringList{QStringLiteral("Mint")}; },
                             [](const QString&) { return true; }, [](const QString&) { return true; },
                             [](const QString&) {}});
    bar->popupFilterMenu();
    // With no receiver for quickFilter, Load and Save are left out of the menu while Delete stays.
    EXPECT_EQ(itemTexts(bar->filterMenu()), QStringList({"&All Records", "&Normal Filter", "&Reversed Filter",
                                                         "-", "&Delete Template", "-", "&Help"}));
    bar->filterMenu()->close();

    // Any connected slot, even an empty one, counts as a receiver and brings back Load and Save.
    QObject::connect(bar, &TSortButton::quickFilter, [] {});
    bar->popupFilterMenu();
    EXPECT_EQ(itemTexts(bar->filterMenu()),
              QStringList({"&All Records", "&Normal Filter", "&Reversed Filter", "-", "&Load From Template",
                           "&Save As Template", "&Delete Template", "-", "&Help"}));
    bar->filterMenu()->close();
}

TEST_F(SortBar, LoadingAFilterTemplate)
{
    QStringList loaded;
    bool loadSucceeds = true;
    bar->setFilterTemplates({[] {
                                 return QStringList{QStringLiteral("Mint"), QStringLiteral("Used")};
                             },
                             [&](const QString& name) {
                                 loaded.append(name);
                                 // The loader reports success through its return value, and the
                                 // test flips that value to false in its second half.
                                 return loadSucceeds;
                             },
                             [](const QString&) { return true; }, [](const QString&) {}});
    QSignalSpy quickFilters(bar, &TSortButton::quickFilter);
    item(bar->filterMenu(), {"&Load From Template", "Used"})->trigger();
    bar->filterMenu()->close();
    EXPECT_EQ(loaded, QStringList{QStringLiteral("Used")});
    // A successful load is followed by exactly one quickFilter emission.
    EXPECT_EQ(quickFilters.count(), 1);

    loadSucceeds = false;
    ModalWatcher boxes;
    item(bar->filterMenu(), {"&Load From Template", "Mint"})->trigger();
    bar->filterMenu()->close();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error Loading Template.")});
    // A failed load shows the error box and emits nothing, so the count stays at 1.
    EXPECT_EQ(quickFilters.count(), 1) << "no quick filter after a failed load";
}

TEST_F(SortBar, LoadAndDeleteAreDisabledWithoutTemplates)
{
    QObject::connect(bar, &TSortButton::quickFilter, [] {});
    // The list callback returns no names, which disables Load and Delete. Save still works, since
    // it needs no existing template.
    bar->setFilterTemplates({[] { return QStringList(); }, [](const QString&) { return true; },
                             [](const QString&) { return true; }, [](const QString&) {}});
    EXPECT_FALSE(item(bar->filterMenu(), {"&Load From Template"})->isEnabled());
    EXPECT_FALSE(item(bar->filterMenu(), {"&Delete Template"})->isEnabled());
    EXPECT_TRUE(item(bar->filterMenu(), {"&Save As Template"})->isEnabled());
    bar->filterMenu()->close();
}

TEST_F(SortBar, SavingAndDeletingFilterTemplates)
{
    QStringList names{QStringLiteral("Mint")};
    QStringList removed;
    QObject::connect(bar, &TSortButton::quickFilter, [] {});
    bar->setFilterTemplates({[&] { return names; }, [](const QString&) { return true; },
                             [&](const QString& name) {
                                 // Saving refuses a name already in names, and that refusal
                                 // produces the duplicate-name box checked below.
                                 if (names.contains(name))
                                     return false;
                                 names.append(name);
                                 return true;
                             },
                             [&](const QString& name) { removed.append(name); }});
    ModalAnswers answers;
    ModalWatcher boxes;

    answers.answerInput(QStringLiteral("Used"));
    item(bar->filterMenu(), {"&Save As Template"})->trigger();
    bar->filterMenu()->close();
    // Each caption records the dialog title and prompt joined by a bar.
    EXPECT_EQ(answers.inputs(), QStringList{QStringLiteral("Save Filter As Template|Template Name:")});
    EXPECT_EQ(names, QStringList({QStringLiteral("Mint"), QStringLiteral("Used")}));
    EXPECT_TRUE(boxes.texts().isEmpty());

    answers.answerInput(QStringLiteral("Mint"));
    item(bar->filterMenu(), {"&Save As Template"})->trigger();
    bar->filterMenu()->close();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Duplicate name - Template Not Saved!")});

    // Cancel, and an empty name, save nothing.
    item(bar->filterMenu(), {"&Save As Template"})->trigger();
    bar->filterMenu()->close();
    answers.answerInput(QString());
    item(bar->filterMenu(), {"&Save As Template"})->trigger();
    bar->filterMenu()->close();
    EXPECT_EQ(names.size(), 2);
    // Four Save As Template triggers, and each asked for a name, including the cancelled one and
    // the empty one. Only "Used" was added, so names holds 2.
    EXPECT_EQ(answers.inputs().size(), 4);

    item(bar->filterMenu(), {"&Delete Template", "Used"})->trigger();
    bar->filterMenu()->close();
    EXPECT_EQ(removed, QStringList{QStringLiteral("Used")});
}

TEST_F(SortBar, HelpOpensTheControlsContext)
{
    HelpRequests help;
    // Context 22 is set once and reaches help from all three menus, which gives three entries.
    bar->setHelpContext(22);
    for (QMenu* menu : {bar->primaryMenu(), bar->secondaryMenu(), bar->filterMenu()}) {
        item(menu, {"&Help"})->trigger();
        menu->close();
    }
    EXPECT_EQ(help.contexts(), QList<int>({22, 22, 22}));
}
