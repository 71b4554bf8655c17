// Tables in the exchange folder: the scope they take, replacing one, and tables that cannot be read.
#include "dbase/TableCheck.h"
#include "exchange/TableExchange.h"
#include "ExchangeFixture.h"
#include "store/FileNames.h"
#include "store/TemplateTables.h"
#include "store/TIndex.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

namespace tablefile = exchange::tablefile;
using Strings = std::vector<std::string>;

struct ExchangeCatalog : ExchangeDatabase
{
    // The marks "3" and "1" are those a search leaves; the filter writes "2" and "0".
    explicit ExchangeCatalog(bool searchMarks = true)
    {
        const std::vector<std::pair<const char*, const char*>> stamps = {
            {"Basel Dove", "2"},
            {"Penny Black", "0"},
            {"Bull's Eye", searchMarks ? "3" : "2"},
            {"Inverted Jenny", searchMarks ? "1" : "0"},
            {"Blue Mauritius", "2"},
            {"Treskilling", "2"}};
        for (const auto& [name, mark] : stamps)
            add({{column::description, name}, {1, mark}});
        tablefile::MakeExchangeFolder(session.folders.settings);
    }

    QString exchangeFolder() const { return tablefile::ExchangeFolder(session.folders.settings); }

    exchange::ExportResult exportTo(const QString& name, bool overwrite,
                                    const exchange::RecordScope& scope = {})
    {
        return tablefile::ExportTable(table(), scope, session.folders.program, exchangeFolder(), name,
                                      overwrite, progress);
    }
    Strings exported(const QString& name)
    {
        Strings names;
        for (const std::vector<std::string>& row : tableValues(exchangeFolder(), name))
            names.push_back(row.at(column::description - 1));
        return names;
    }

    bool sortBy(int column, store::FilterScope scope)
    {
        index.setSortSettings({static_cast<quint8>(column), false, 0, false});
        index.setFilterScope(scope);
        // As the record window does: the range of the scope (and of no letter).
        return index.ApplySortOrder(*folder) && !index.SetLetterRange(table(), 0);
    }

    store::TIndex index{session, prompts};
    RecordedProgress progress;
};

} // namespace

TEST(TableFiles, TheTypedNameLosesEverythingFromItsFirstDot)
{
    EXPECT_EQ(tablefile::TableFileName("stamps"), "stamps.dbf");
    EXPECT_EQ(tablefile::TableFileName(" Album.2024.txt "), "Album.dbf");
    EXPECT_EQ(tablefile::TableFileName(".dbf"), "");
    EXPECT_EQ(tablefile::TableFileName("../elsewhere"), "");
}

TEST(TableFiles, ExportTakesTheFilterScopeOfTheBrowseTable)
{
    ExchangeCatalog catalog;
    ASSERT_TRUE(catalog.sortBy(column::description, store::FilterScope::NormalFilter));
    ASSERT_TRUE(catalog.exportTo("normal.dbf", false).failure.isEmpty());
    // In the browse order: by mark, then by description.
    EXPECT_EQ(catalog.exported("normal.dbf"),
              (Strings{"Basel Dove", "Blue Mauritius", "Treskilling", "Bull's Eye"}));

    ASSERT_TRUE(catalog.sortBy(column::description, store::FilterScope::ReversedFilter));
    ASSERT_TRUE(catalog.exportTo("reversed.dbf", false).failure.isEmpty());
    EXPECT_EQ(catalog.exported("reversed.dbf"), (Strings{"Penny Black", "Inverted Jenny"}));
}

TEST(TableFiles, WithLetterTabsEveryLetterIsCopiedInTurnUnderItsOwnCaption)
{
    ExchangeCatalog catalog(false);
    ASSERT_TRUE(catalog.sortBy(column::description, store::FilterScope::NormalFilter));
    dbase::Table& browse = catalog.table();
    exchange::RecordScope scope;
    scope.letterRange = [&](char letter) { return catalog.index.SetLetterRange(browse, letter); };
    ASSERT_TRUE(catalog.exportTo("letters.dbf", false, scope).failure.isEmpty());
    EXPECT_EQ(catalog.exported("letters.dbf"),
              (Strings{"Basel Dove", "Blue Mauritius", "Bull's Eye", "Treskilling"}));
    EXPECT_EQ(catalog.progress.captions,
              (QStringList{"Exporting. Please Wait... (B)", "Exporting. Please Wait... (T)"}));
    EXPECT_EQ(catalog.progress.totals, (QList<int>{3, 1}));
}

TEST(TableFiles, AnExistingTableIsReplacedOnlyWhenTheUserSaysSo)
{
    ExchangeCatalog catalog;
    ASSERT_TRUE(catalog.exportTo("album.dbf", false).failure.isEmpty());
    catalog.add({{column::description, "Added later"}});
    EXPECT_TRUE(tablefile::TableFileExists(catalog.exchangeFolder(), "ALBUM.DBF"));
    const exchange::ExportResult declined = catalog.exportTo("ALBUM.dbf", false);
    EXPECT_EQ(declined.failure, "Could Not Create A File For Export!!!");
    EXPECT_EQ(catalog.exported("album.dbf").size(), 6u);

    const exchange::ExportResult replaced = catalog.exportTo("album.dbf", true);
    EXPECT_TRUE(replaced.failure.isEmpty());
    EXPECT_EQ(replaced.exported, 7);
    EXPECT_EQ(catalog.exported("album.dbf").size(), 7u);
    EXPECT_TRUE(QFile::exists(catalog.exchangeFolder() + "/album.dbt"))
        << "readers look for a lower-case memo file";
}

TEST(TableFiles, AStoppedExportLeavesNoTable)
{
    ExchangeCatalog catalog;
    catalog.progress.stopAfter = 2;
    const exchange::ExportResult result = catalog.exportTo("stopped.dbf", false);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(tablefile::TableFileExists(catalog.exchangeFolder(), "stopped.dbf"));
}

TEST(TableFiles, ImportRefusesTablesItCannotOpen)
{
    ExchangeCatalog catalog;
    writeFile(catalog.exchangeFolder() + "/broken.dbf", "not a table at all");
    exchange::TableListNumbers numbers = catalog.numbers();
    for (const char* name : {"missing.dbf", "broken.dbf", ""}) {
        const exchange::ImportReport report = tablefile::ImportTable(
            catalog.exchangeFolder(), name, catalog.table(), numbers, catalog.progress);
        EXPECT_EQ(report.failure, "File Could Not Be Open!!!") << name;
        EXPECT_EQ(report.imported, 0);
    }
    EXPECT_EQ(catalog.columnValues(column::description).size(), 6u);
}

TEST(TableFiles, ARecordThatCannotBeStoredIsRefusedAndTheImportGoesOn)
{
    ExchangeCatalog catalog;
    // A table of another database whose cost column is wider than ours.
    std::vector<dbase::FieldSpec> fields = store::recordTemplate().fields;
    fields.at(column::cost).length = 20;
    dbase::createTable(store::localPath(catalog.exchangeFolder()), "wide.dbf", fields);
    {
        dbase::Table wide;
        wide.open(store::localPath(catalog.exchangeFolder()), "wide.dbf");
        for (const double cost : {1.5, 1e15, 2.5}) {
            wide.append();
            wide.setString(column::description, "cost " + std::to_string(cost));
            wide.setNumber(column::cost, cost);
            wide.post();
        }
    }
    exchange::TableListNumbers numbers = catalog.numbers();
    const exchange::ImportReport report = tablefile::ImportTable(catalog.exchangeFolder(), "wide.dbf",
                                                                 catalog.table(), numbers, catalog.progress);
    EXPECT_EQ(report.imported, 2);
    ASSERT_EQ(report.refused.size(), 1);
    EXPECT_TRUE(report.refused.first().startsWith("record 2: ")) << report.refused.first().toStdString();
    const std::vector<std::string> costs = catalog.columnValues(column::cost);
    EXPECT_EQ(std::vector<std::string>(costs.end() - 2, costs.end()), (Strings{"1.50", "2.50"}));
    EXPECT_TRUE(dbase::checkTable(store::localPath(catalog.session.folders.database), "data.dbf").sound());
}
