// What the record window writes into the table: nothing the collector did not change, and never one
// record's values into another.
#include "DamagedMemo.h"
#include "editors/TCurrencyEdit.h"
#include "editors/TDateEdit.h"
#include "editors/TLookup.h"
#include "RecordWindowFixture.h"
#include "TestFiles.h"

#include <functional>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Each table column here is one more than the form's field number: field 6 is column 7, and field
// 28 is column 29.
constexpr int issuedColumn = 7;   // field 6, a date
constexpr int notesColumn = 22;   // field 21, a memo
constexpr int custom1Column = 24; // field 23
constexpr int pictureColumn = 29; // field 28

// Changes the records of a table in entry order, one function per record.
void changeRecords(const QString& folder, const QList<std::function<void(dbase::Table&)>>& changes)
{
    dbase::Table table;
    // Each function runs between edit and post with the table on its own record, starting from the
    // first.
    table.open(folder.toStdString(), "data.dbf");
    table.first();
    for (const auto& change : changes) {
        table.edit();
        change(table);
        table.post();
        table.next();
    }
}

// One column of every record, in entry order, as the table stores it.
QStringList storedColumn(const QString& folder, int column)
{
    dbase::Table table;
    table.open(folder.toStdString(), "data.dbf");
    QStringList values;
    for (table.first(); !table.eof(); table.next())
        values.append(QString::fromStdString(table.asString(static_cast<std::size_t>(column))));
    return values;
}

// Pastes the text over the whole text of a one-line field, as Ctrl+A, Ctrl+V would.
void pasteOver(QLineEdit* edit, const QString& text)
{
    // Pasting through the clipboard and Ctrl+V sends the text through the edit's own key handling,
    // which setText would bypass.
    QApplication::clipboard()->setText(text);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

TEST_F(RecordWindowTest, ARecordNobodyChangedIsNotWrittenAgain)
{
    seed({"Penny Black", "Two Penny Blue"});
    const QString table = session.folders.database + "/data.dbf";
    // The raw bytes of the table file are kept so the test can prove that no write happened at
    // all.
    const QByteArray before = readFile(table);
    ASSERT_EQ(storedColumn(session.folders.database, costColumn), QStringList({"", ""}));

    // Opening, moving through every record and closing writes nothing.
    TForm1* window = &open();
    window->NextRecord();
    window->PreviousRecord();
    EXPECT_EQ(window->position(), 1);
    closeWindow();
    EXPECT_EQ(storedColumn(session.folders.database, costColumn), QStringList({"", ""}))
        << "a blank money field stays blank";
    EXPECT_EQ(readFile(table), before);

    // A change writes what changed; the blank money field of the same record stays blank.
    open();
    field<QLineEdit>(1)->setText("Penny Black, plate 11");
    closeWindow();
    EXPECT_EQ(storedDescriptions(), QStringList({"Penny Black, plate 11", "Two Penny Blue"}));
    EXPECT_EQ(storedColumn(session.folders.database, costColumn), QStringList({"", ""}));

    // A money field typed back to what it showed is no change either; a new value is.
    window = &open();
    auto* cost = field<TCurrencyEdit>(8);
    // "0.00" is what a blank money field shows, so typing it is no change and moving on writes
    // nothing.
    cost->setText("0.00");
    window->NextRecord();
    EXPECT_EQ(storedColumn(session.folders.database, costColumn), QStringList({"", ""}));
    cost->setText("12.50");
    closeWindow();
    // Record index 1 is the second record, where the window stood when 12.50 was typed; the stored
    // value is padded, so it is trimmed.
    EXPECT_EQ(storedColumn(session.folders.database, costColumn).value(1).trimmed(), "12.50");
}

TEST_F(RecordWindowTest, AFieldChangedBackAndForthIsNoChange)
{
    seed({"Penny Black"});
    changeRecords(session.folders.database,
                  {[](dbase::Table& t) { store::setColumnDate(t, issuedColumn, QDate(1840, 5, 6)); }});
    TForm1& window = open();
    EXPECT_FALSE(window.IsRecordChanged());
    // Showing the same date as a year only is no change; typing 1841 is a change, and setting the
    // original date back cancels it.
    field<TDateEdit>(6)->setDateFormat(TDateEdit::YearOnly);
    EXPECT_FALSE(window.IsRecordChanged()) << "the same date shown another way";
    field<TDateEdit>(6)->setDateText("1841");
    EXPECT_TRUE(window.IsRecordChanged());
    field<TDateEdit>(6)->setDateFormat(TDateEdit::MonthDayYear);
    field<TDateEdit>(6)->setDate(QDate(1840, 5, 6));
    EXPECT_FALSE(window.IsRecordChanged());
    field<QLineEdit>(1)->setText("Penny Red");
    // IsFieldChanged takes a zero-based index, so 0 is field 1.
    EXPECT_TRUE(window.IsFieldChanged(0));
    field<QLineEdit>(1)->setText("Penny Black");
    EXPECT_FALSE(window.IsRecordChanged());
    field<QLineEdit>(1)->setText("Penny Red");
    window.UndoChanges();
    EXPECT_FALSE(window.IsRecordChanged());
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Penny Black");
}

TEST_F(RecordWindowTest, ARecordWithADamagedMemoNeverTakesThePreviousRecordsValues)
{
    seed({"Penny Black", "Damaged"});
    changeRecords(session.folders.database, {[](dbase::Table& t) {
                                                 store::setColumnMemoLines(t, notesColumn, {"plate 11"});
                                                 store::setColumnText(t, custom1Column,
                                                                      "from the Penny Black");
                                             },
                                             [](dbase::Table& t) {
                                                 store::setColumnMemoLines(t, notesColumn, {"soon damaged"});
                                                 store::setColumnText(t, custom1Column, "its own");
                                             }});
    // Damages the Notes memo of the second record in the file itself, after the rows were written.
    damageMemo(session.folders.database + "/data.dbf", 2, notesColumn);

    TForm1& window = open();
    ASSERT_EQ(field<QLineEdit>(23)->text(), "from the Penny Black");
    window.NextRecord();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith("Corrupt Memo Field!!! You should delete record: "));
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Damaged");
    EXPECT_TRUE(field<QPlainTextEdit>(21)->toPlainText().isEmpty());
    // The load stops at the damaged memo and leaves the later fields empty; they never keep the
    // first record's values.
    EXPECT_TRUE(field<QLineEdit>(23)->text().isEmpty()) << "the fields after the memo were not loaded";

    // A change to the damaged record writes that change alone.
    field<QLineEdit>(1)->setText("Damaged, to be repaired");
    window.PreviousRecord();
    EXPECT_EQ(storedDescriptions(), QStringList({"Penny Black", "Damaged, to be repaired"}));
    // Saving the damaged record writes only the changed description, so its custom field keeps
    // "its own".
    EXPECT_EQ(storedColumn(session.folders.database, custom1Column).value(1).trimmed(), "its own");
    EXPECT_EQ(field<QLineEdit>(23)->text(), "from the Penny Black");
}

TEST_F(RecordWindowTest, TextTheTableCannotHoldNeverReachesTheTableOrAList)
{
    seed({"Penny Black"});
    TForm1& window = open();
    // The paste is 304 characters long, but the column holds 80, so it is refused.
    pasteOver(field<QLineEdit>(3), QString(304, QLatin1Char('n')));
    EXPECT_TRUE(field<QLineEdit>(3)->text().isEmpty()) << "the Short Note column holds 80 characters";
    auto* country = field<TLookup>(2);
    pasteOver(country->lineEdit(), "Ελλάδα");
    EXPECT_TRUE(country->currentText().isEmpty());
    pasteOver(field<QLineEdit>(8), "twelve 12,50 €");
    EXPECT_EQ(field<TCurrencyEdit>(8)->value(), 0.0);
    // The three boxes come in asynchronously, so the test waits up to two seconds for all of them.
    ASSERT_TRUE(QTest::qWaitFor([this] { return boxes.texts().size() == 3; }, 2000))
        << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(
        boxes.texts()[0].startsWith("This field holds at most 80 characters; the text would have 304."));
    EXPECT_TRUE(boxes.texts()[1].startsWith("These characters cannot be stored: Ε λ ά δ α"));
    EXPECT_TRUE(boxes.texts()[2].startsWith("\"twelve 12,50 €\" is not a number"));

    // Text that came in some other way stops the save, named, and nothing is written.
    field<QLineEdit>(1)->setText("Penny Black Ωmega");
    window.NextRecord();
    ASSERT_EQ(boxes.texts().size(), 4);
    EXPECT_TRUE(boxes.texts()[3].startsWith("These characters cannot be stored: Ω"));
    EXPECT_EQ(window.position(), 1);
    field<QLineEdit>(1)->setText(QString(101, QLatin1Char('d')));
    window.NextRecord();
    ASSERT_EQ(boxes.texts().size(), 5);
    EXPECT_TRUE(boxes.texts()[4].startsWith("This field holds at most 100 characters"));
    field<QLineEdit>(1)->setText("Penny Black");
    closeWindow();
    EXPECT_EQ(storedDescriptions(), QStringList({"Penny Black"}));
    // No '?' in the list table shows that unstorable characters were not replaced with question
    // marks and written there.
    dbase::Table list;
    list.open(session.folders.database.toStdString(), "list1.dbf");
    for (list.first(); !list.eof(); list.next())
        EXPECT_FALSE(store::columnText(list, 0).contains(QLatin1Char('?')));
}

TEST_F(RecordWindowTest, ValuesPastedFromTheCopyBufferAreWrittenPicturesToo)
{
    seed({"Penny Black", "Two Penny Blue"});
    // The picture bytes are "BM" followed by 60 filler bytes; the test only needs them to come
    // back unchanged.
    const QByteArray picture = "BM" + QByteArray(60, '\x7f');
    changeRecords(session.folders.database, {[&picture](dbase::Table& t) {
                      store::setColumnText(t, custom1Column, "plate 11");
                      store::setColumnBlob(t, pictureColumn, picture);
                  }});
    TForm1& window = open();
    window.CopyCurrentRecord();
    window.NextRecord();
    ASSERT_EQ(field<QLineEdit>(1)->text(), "Two Penny Blue");
    window.PasteIntoCurrentRecord();
    // The paste counts as a change, so closing writes the custom field and the picture into the
    // second record.
    EXPECT_TRUE(window.IsRecordChanged());
    closeWindow();
    EXPECT_EQ(storedColumn(session.folders.database, custom1Column).value(1).trimmed(), "plate 11");
    dbase::Table table;
    table.open(session.folders.database.toStdString(), "data.dbf");
    table.last();
    EXPECT_EQ(store::columnBlob(table, pictureColumn), picture) << "the picture came with the paste";
}
