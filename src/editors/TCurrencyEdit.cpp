/*
 * Keeps a money value apart from its text. showValue writes m_value through formatPicture and
 * remembers the result in m_shownText, and while the text still equals it, value() returns m_value
 * itself. Edited text is read back by reformat, on leaving the field or after the calculator. Each
 * change while editing is judged by refusal, installed as the field's FieldInputGuard rule.
 */
#include "TCurrencyEdit.h"

#include "FieldInputGuard.h"
#include "store/NumberText.h"
#include "TCalcDlg.h"
#include "TypedKeys.h"

#include <cmath>
#include <QFocusEvent>

TCurrencyEdit::TCurrencyEdit(QWidget* parent) : TMyBtnEdit(parent)
{
    resize(120, 22);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setToolTip(QStringLiteral("Numeric Field - Enter Number Here"));
    setButtonHint(QStringLiteral("Click here to display a Calculator"));
    // A paste or a drop goes through the rules typing keeps.
    editors::FieldInputGuard::install(this)->setRule(
        [this](const QString& inserted, const QString& after) { return refusal(inserted, after); });
    showValue();
}

// The formatted text may hold picture literals that neither check below would take, so it always
// passes. Any single inserted character, however it came, is judged as a key: digits, '-',
// backspace and the decimal separator.
QString TCurrencyEdit::refusal(const QString& inserted, const QString& after) const
{
    // The value as the field formatted it is always taken.
    if (after == m_shownText)
        return {};
    // A key adds one character that typing takes; a paste or a drop must leave plainly a number.
    if (inserted.size() == 1 ? !isValidChar(inserted.at(0))
                             : !editors::readWholeMoneyText(after, separators()))
        return QStringLiteral("\"%1\" is not a number this field can read.\nNothing was changed.").arg(after);
    const std::optional<double> value = editors::readMoneyText(after, separators());
    if (m_largestValue > 0 && value && std::fabs(*value) > m_largestValue)
        return QStringLiteral("The number is too large for this field.\nNothing was changed.");
    return {};
}

editors::NumberSeparators TCurrencyEdit::separators() const
{
    const store::NumberSeparators locale = store::LocaleNumberSeparators();
    return {locale.decimal, locale.thousands};
}

// Unedited text gives the stored value rather than its rounded text. Edited text that reads as no
// number gives the last value.
double TCurrencyEdit::value() const
{
    if (text() == m_shownText)
        return m_value;
    return editors::readMoneyText(text(), separators()).value_or(m_value);
}

void TCurrencyEdit::setValue(double value)
{
    // Always shown again, so that loading a record over an edited text replaces that text.
    m_value = value;
    showValue();
}

void TCurrencyEdit::setDisplayFormat(const QString& format)
{
    if (format == m_displayFormat)
        return;
    m_displayFormat = format;
    showValue();
}

void TCurrencyEdit::setPlusColor(const QColor& colour)
{
    m_plusColor = colour;
    if (!editors::looksNegative(text()))
        setTextColour(colour);
}

void TCurrencyEdit::setNegColor(const QColor& colour)
{
    m_negColor = colour;
    if (editors::looksNegative(text()))
        setTextColour(colour);
}

QColor TCurrencyEdit::textColour() const
{
    return palette().color(QPalette::Active, QPalette::Text);
}

// An unreadable text beeps and keeps the old value, which showValue then puts back.
void TCurrencyEdit::reformat()
{
    readText();
    showValue();
}

void TCurrencyEdit::readText()
{
    const std::optional<double> read = editors::readMoneyText(text(), separators());
    if (!read) {
        editors::KeyBeep::sound();
        return;
    }
    m_value = *read;
}

void TCurrencyEdit::showValue()
{
    // m_shownText is updated before setText, so anything the text change sets off already finds
    // the new text counted as formatted.
    m_shownText = editors::formatPicture(m_value, m_displayFormat, separators());
    setText(m_shownText);
    // The colour follows the text now shown, not the one it replaced.
    applySignColour();
}

// Goes by the text, not the value: a negative section written "(0.00)" still takes the negative
// colour, while one with neither '-' nor '(' takes the positive colour.
void TCurrencyEdit::applySignColour()
{
    setTextColour(editors::looksNegative(text()) ? m_negColor : m_plusColor);
}

// Only the active and inactive groups change; the disabled colour stays as the palette has it.
void TCurrencyEdit::setTextColour(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::Text, colour);
    colours.setColor(QPalette::Inactive, QPalette::Text, colour);
    setPalette(colours);
}

// QChar(8) is backspace arriving as a character.
bool TCurrencyEdit::isValidChar(QChar c) const
{
    return c == QChar(8) || c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           c == separators().decimal;
}

void TCurrencyEdit::keyRefused() {}

void TCurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    TMyBtnEdit::focusOutEvent(event);
    if (isFieldChange(event->reason()))
        reformat();
}

void TCurrencyEdit::buttonClick()
{
    const QString saved = text();
    // The text is black while the calculator is open; reformat restores the sign colour
    // afterwards. The '.' in an accepted text becomes the locale decimal separator, so
    // readMoneyText takes it as the point.
    setTextColour(Qt::black);
    TCalcDlg calculator(this, value());
    const bool accepted = calculator.exec() == QDialog::Accepted;
    setFocus();
    if (accepted)
        setText(QString(text()).replace(QLatin1Char('.'), separators().decimal));
    else
        setText(saved);
    reformat();
}
