// What a field takes from the keyboard, the clipboard and drops: characters a table can hold, no more of
// them than its column holds, and in a money field what reads as a number.
#include "editors/FieldInputGuard.h"
#include "editors/TCurrencyEdit.h"
#include "editors/TMemoEdit.h"
#include "EditorTestSupport.h"
#include "ModalWatcher.h"

#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLocale>

namespace {

// Pastes the text over the field's whole text, as Ctrl+A, Ctrl+V would.
template <typename Field>
void pasteOver(Field& field, const QString& text)
{
    QApplication::clipboard()->setText(text);
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
}

// Types the text key by key as a keyboard of any layout does: QTest knows only the ASCII keys.
void typeCharacters(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The messages shown so far, once the one expected has come (or after a while without it).
QStringList shownMessages(const ModalWatcher& boxes, qsizetype expected)
{
    // Waiting for more messages than come is how a test shows that none came.
    static_cast<void>(QTest::qWaitFor([&] { return boxes.texts().size() >= expected; }, 500));
    QTest::qWait(20);
    return boxes.texts();
}

} // namespace

TEST(FieldInput, ForeignCharactersAreRefusedAndNamedHoweverTheyCome)
{
    ModalWatcher boxes;
    QLineEdit edit;
    editors::FieldInputGuard::install(&edit)->setMaxLength(80);
    edit.setText("Penny Black");

    typeCharacters(&edit, "Ω");
    EXPECT_EQ(edit.text(), "Penny Black") << "typed";
    pasteOver(edit, "Zürich Ωmega я");
    EXPECT_EQ(edit.text(), "Penny Black") << "pasted";
    pasteOver(edit, "Basel \U0001F600");
    EXPECT_EQ(edit.text(), "Penny Black") << "a character outside the 16-bit range";
    const QStringList messages = shownMessages(boxes, 3);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].startsWith("These characters cannot be stored: Ω\n"));
    EXPECT_TRUE(messages[1].startsWith("These characters cannot be stored: Ω я\n"));
    EXPECT_TRUE(messages[2].startsWith("These characters cannot be stored: \U0001F600\n"));

    pasteOver(edit, "Zürich – “Kantonal” 1843 · £5 ½");
    EXPECT_EQ(edit.text(), "Zürich – “Kantonal” 1843 · £5 ½") << "Windows-1252 holds these";
    EXPECT_EQ(shownMessages(boxes, 4).size(), 3);
}

TEST(FieldInput, NoMoreCharactersThanTheColumnHolds)
{
    ModalWatcher boxes;
    BeepCounter beeps;
    QLineEdit edit;
    editors::FieldInputGuard::install(&edit)->setMaxLength(10);
    QTest::keyClicks(&edit, "Penny Black");
    EXPECT_EQ(edit.text(), "Penny Blac");
    EXPECT_TRUE(shownMessages(boxes, 1).isEmpty());
    EXPECT_EQ(beeps.count(), 1) << "a key past the end beeps";

    pasteOver(edit, QString(304, QLatin1Char('x')));
    EXPECT_EQ(edit.text(), "Penny Blac") << "a long paste is refused whole, not cut";
    const QStringList messages = shownMessages(boxes, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              "This field holds at most 10 characters; the text would have 304.\nNothing was changed.");

    // Text the program sets is not refused; shortening it is taken.
    edit.setText(QString(12, QLatin1Char('y')));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QString(11, QLatin1Char('y')));
    EXPECT_EQ(shownMessages(boxes, 2).size(), 1);
}

TEST(FieldInput, AListFieldKeepsTheRulesInItsEdit)
{
    ModalWatcher boxes;
    QComboBox list;
    list.setEditable(true);
    editors::FieldInputGuard::install(&list)->setMaxLength(5);
    EXPECT_EQ(editors::FieldInputGuard::of(&list), editors::FieldInputGuard::of(list.lineEdit()));
    BeepCounter beeps;
    typeCharacters(list.lineEdit(), "я");
    EXPECT_TRUE(list.currentText().isEmpty());
    EXPECT_EQ(shownMessages(boxes, 1).size(), 1);
    QTest::keyClicks(list.lineEdit(), "France");
    EXPECT_EQ(list.currentText(), "Franc");
    EXPECT_EQ(shownMessages(boxes, 2).size(), 1) << "a key past the end only beeps";
    EXPECT_EQ(beeps.count(), 1);
}

TEST(FieldInput, APastedMoneyTextMustBePlainlyANumber)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        ModalWatcher boxes;
        TCurrencyEdit money;
        money.setValue(5);
        for (const QString& refused : {QStringLiteral("twelve 12,50 €"), QStringLiteral("12,50"),
                                       QStringLiteral("$12.50"), QStringLiteral("1.2.3")}) {
            pasteOver(money, refused);
            EXPECT_EQ(money.text(), "5.00") << refused.toStdString();
        }
        money.reformat();
        EXPECT_EQ(money.value(), 5.0);
        const QStringList messages = shownMessages(boxes, 4);
        ASSERT_EQ(messages.size(), 4);
        EXPECT_EQ(messages[0],
                  "\"twelve 12,50 €\" is not a number this field can read.\nNothing was changed.");

        const std::pair<QString, double> taken[] = {
            {"1,250.00", 1250}, {" 12.5 ", 12.5}, {"(3.25)", -3.25}, {"-7", -7}, {"1234567.5", 1234567.5}};
        for (const auto& [text, value] : taken) {
            pasteOver(money, text);
            money.reformat();
            EXPECT_EQ(money.value(), value) << text.toStdString();
        }
        EXPECT_EQ(shownMessages(boxes, 5).size(), 4);
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        ModalWatcher boxes;
        TCurrencyEdit money;
        pasteOver(money, "12,50");
        money.reformat();
        EXPECT_EQ(money.value(), 12.5) << "a German decimal comma";
        pasteOver(money, "1.250,00");
        money.reformat();
        EXPECT_EQ(money.value(), 1250.0);
    }
    QLocale::setDefault(before);
}

TEST(FieldInput, AMoneyFieldTakesNoLargerValueThanItsColumnHolds)
{
    ModalWatcher boxes;
    BeepCounter beeps;
    TCurrencyEdit money;
    money.setLargestValue(999.99);
    money.clear();
    QTest::keyClicks(&money, "12345");
    EXPECT_EQ(money.text(), "123");
    EXPECT_TRUE(shownMessages(boxes, 1).isEmpty());
    EXPECT_EQ(beeps.count(), 2);
    pasteOver(money, "1,000.00");
    EXPECT_EQ(money.text(), "123");
    const QStringList messages = shownMessages(boxes, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "The number is too large for this field.\nNothing was changed.");
}

TEST(FieldInput, AMemoRefusesForeignCharactersTypedOrPasted)
{
    ModalWatcher boxes;
    TMemoEdit memo;
    memo.setPlainText("first line");
    memo.moveCursor(QTextCursor::End);
    typeCharacters(&memo, "я");
    QApplication::clipboard()->setText("second line Ωmega");
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), "first line");
    QApplication::clipboard()->setText("\nZürich");
    memo.paste();
    EXPECT_EQ(memo.toPlainText(), "first line\nZürich");
    const QStringList messages = shownMessages(boxes, 2);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("These characters cannot be stored: я\n"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith("These characters cannot be stored: Ω\n"))
        << messages[1].toStdString();
}
