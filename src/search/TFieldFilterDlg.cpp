/*
 * Edits one filter condition for one field: the operator as a radio choice, one or two typed
 * values, or a list of values for One Of. The value boxes are built to suit the field's class, the
 * window is filled from the condition, and the chosen operator then decides which boxes and list
 * buttons show. On OK the typed values are checked, the list is stored in the condition, and
 * TFilterList::SetCondition writes the values, kind and operator into it and marks it defined. The
 * caller's condition is changed in place, so it must outlive the dialog.
 */
#include "TFieldFilterDlg.h"

#include "controls/HelpPages.h"
#include "editors/FieldInputGuard.h"
#include "editors/TCurrencyEdit.h"
#include "editors/TDateEdit.h"
#include "editors/TFilterEdit.h"
#include "editors/TfrmCalPop.h"
#include "editors/TMemoEdit.h"
#include "FilterValues.h"
#include "store/Prompts.h"
#include "TFilterList.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using search::FieldClass;
using search::TFilter;

namespace {

// Builds the editor for one value: a currency box for numbers, a date box for dates, and a guarded
// text box for anything else. A date format outside 0 to 2 falls back to TDateEdit::YearOnly, so a
// stored format of 5 is shown as that.
QLineEdit* valueBox(FieldClass kind, int dateFormat)
{
    if (kind == FieldClass::Number)
        return new TCurrencyEdit;
    if (kind == FieldClass::Date) {
        auto* box = new TDateEdit;
        box->setDateFormat(dateFormat >= 0 && dateFormat <= 2 ? dateFormat : TDateEdit::YearOnly);
        box->hideFontColorItems();
        return box;
    }
    // Conditions are kept in Windows-1252 files: a character they cannot hold is refused as it is typed.
    auto* box = new TFilterEdit;
    editors::FieldInputGuard::install(box);
    return box;
}

// Every class other than Number and Date is compared as text.
int kindOf(FieldClass kind)
{
    return kind == FieldClass::Number ? TFilter::FloatKind
           : kind == FieldClass::Date ? TFilter::DateKind
                                      : TFilter::TextKind;
}

} // namespace

TFieldFilterDlg::TFieldFilterDlg(TFilter& condition, search::TFilterList& filters,
                                 const search::SearchField& field, const FilterDialogContext& context,
                                 store::Prompts& prompts, QWidget* parent)
    : QDialog(parent), Value1(valueBox(field.kind, context.dateFormat())),
      Value2(valueBox(field.kind, context.dateFormat())), WordLabel(new QLabel), ValueList(new TMemoEdit),
      RemoveBtn(new QPushButton(QStringLiteral("&Remove"))),
      PopulateBtn(new QPushButton(QStringLiteral("&Populate"))),
      AddDatesBtn(new QPushButton(QStringLiteral("&Add"))), OkBtn(new QPushButton(QStringLiteral("&OK"))),
      CancelBtn(new QPushButton(QStringLiteral("&Cancel"))),
      HelpBtn(new QPushButton(QStringLiteral("&Help"))), m_condition(condition), m_filters(filters),
      m_field(field), m_context(context), m_prompts(prompts)
{
    setObjectName(QStringLiteral("FieldFilterDlg"));
    setWindowTitle(QStringLiteral("Filter For ") + field.caption);
    setProperty("helpContext", helpContext);
    // The preset needs the built window, since it checks an operator button and fills the boxes;
    // operatorChosen runs last so the visible parts match that operator.
    buildWindow(field.caption);
    presetFromCondition();
    operatorChosen();
}

void TFieldFilterDlg::buildWindow(const QString& caption)
{
    auto* group = new QGroupBox(QStringLiteral("Is"));
    auto* operators = new QVBoxLayout(group);
    // Buttons are added in operator order, so a button's index is the operator number that
    // chosenOperator returns and presetFromCondition checks. Each toggle, including the uncheck of
    // the previous button, reruns operatorChosen.
    for (const char* name : {"<", "<=", "=", ">=", ">", "Between", "One Of"}) {
        Operators.append(new QRadioButton(QString::fromLatin1(name)));
        operators->addWidget(Operators.last());
        connect(Operators.last(), &QRadioButton::toggled, this, &TFieldFilterDlg::operatorChosen);
    }
    ValueList->setToolTip(QStringLiteral("Enter One Value Per Line Here"));
    RemoveBtn->setToolTip(QStringLiteral("Remove Current Line"));
    PopulateBtn->setToolTip(QStringLiteral("Fill The List With All Values"));
    AddDatesBtn->setToolTip(QStringLiteral("Add Dates From Calendar"));
    OkBtn->setDefault(true);
    // For a date field both value boxes are date boxes, so a format chosen in the first is copied
    // to the second and, when the context offers setDateFormat, passed on after the same 0 to 2
    // clamp as valueBox.
    if (auto* date = qobject_cast<TDateEdit*>(Value1))
        connect(date, &TDateEdit::formatChanged, this, [this](int format) {
            qobject_cast<TDateEdit*>(Value2)->setDateFormat(format);
            if (m_context.setDateFormat)
                m_context.setDateFormat(format >= 0 && format <= 2 ? format : TDateEdit::YearOnly);
        });

    auto* values = new QGridLayout;
    values->addWidget(new QLabel(QStringLiteral("Select Records For Which Value Of")), 0, 0, 1, 3);
    values->addWidget(new QLabel(caption), 1, 0, 1, 3);
    values->addWidget(Value1, 2, 0);
    values->addWidget(WordLabel, 2, 1);
    values->addWidget(Value2, 2, 2);
    values->addWidget(ValueList, 3, 0, 1, 3);
    auto* listButtons = new QHBoxLayout;
    for (QPushButton* button : {RemoveBtn, PopulateBtn, AddDatesBtn})
        listButtons->addWidget(button);
    values->addLayout(listButtons, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {OkBtn, CancelBtn, HelpBtn})
        buttons->addWidget(button);
    auto* top = new QHBoxLayout;
    top->addWidget(group);
    top->addLayout(values, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // Remove works on the line of the caret, so it takes no focus and is offered while the list has it.
    RemoveBtn->setFocusPolicy(Qt::NoFocus);
    RemoveBtn->setEnabled(false);
    // Bound to the button: the dialog's children go one by one, and a focused one going moves the focus.
    connect(qApp, &QApplication::focusChanged, RemoveBtn,
            [this](QWidget*, QWidget* now) { RemoveBtn->setEnabled(now == ValueList); });
    connect(RemoveBtn, &QPushButton::clicked, this, &TFieldFilterDlg::removeCaretLine);
    // Replaces whatever the list held with the field's lookup items, one per line; the button only
    // shows when lookupItems exists and returned items.
    connect(PopulateBtn, &QPushButton::clicked, this, [this] {
        ValueList->setPlainText(m_context.lookupItems(m_field.column).join(QLatin1Char('\n')));
    });
    connect(AddDatesBtn, &QPushButton::clicked, this, &TFieldFilterDlg::addDatesFromCalendar);
    connect(OkBtn, &QPushButton::clicked, this, &TFieldFilterDlg::okClicked);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
}

void TFieldFilterDlg::presetFromCondition()
{
    // Operator numbers above One Of are shown as One Of, so a button is always checked.
    Operators.at(std::min<int>(m_condition.Operator, TFilter::OneOf))->setChecked(true);
    const QList<QPair<QLineEdit*, QString>> boxes{{Value1, m_condition.Value1}, {Value2, m_condition.Value2}};
    // A currency box with a stored value gets it as a parsed number; with an empty value it falls
    // through to setText with the empty string. Date boxes take the stored text as it is, even
    // when empty.
    for (const auto& [box, value] : boxes) {
        auto* money = qobject_cast<TCurrencyEdit*>(box);
        if (money && !value.isEmpty())
            money->setValue(search::readFilterNumber(value));
        else if (auto* date = qobject_cast<TDateEdit*>(box))
            date->setDateText(value);
        else
            box->setText(value);
    }
    ValueList->setPlainText(m_condition.Values.join(QLatin1Char('\n')));
}

int TFieldFilterDlg::chosenOperator() const
{
    for (int i = 0; i < Operators.size(); ++i)
        if (Operators.at(i)->isChecked())
            return i;
    // With no button checked the dialog reads as Equal.
    return TFilter::Equal;
}

// Between shows both boxes joined by AND; One Of hides them for the value list; the others show
// the first box with THAN after < and >, TO after <=, = and >=. Populate appears only for One Of
// on a field with lookup items, Add only for One Of on a date field without them.
void TFieldFilterDlg::operatorChosen()
{
    const int op = chosenOperator();
    const bool oneOf = op == TFilter::OneOf;
    Value1->setVisible(!oneOf);
    WordLabel->setVisible(!oneOf);
    Value2->setVisible(op == TFilter::Between);
    WordLabel->setText(op == TFilter::Between                          ? QStringLiteral("AND")
                       : op == TFilter::Less || op == TFilter::Greater ? QStringLiteral("THAN")
                                                                       : QStringLiteral("TO"));
    ValueList->setVisible(oneOf);
    RemoveBtn->setVisible(oneOf);
    const bool hasLookup = m_context.lookupItems && !m_context.lookupItems(m_field.column).isEmpty();
    PopulateBtn->setVisible(oneOf && hasLookup);
    AddDatesBtn->setVisible(oneOf && !hasLookup && m_field.kind == FieldClass::Date);
}

void TFieldFilterDlg::removeCaretLine()
{
    QStringList lines = ValueList->toPlainText().split(QLatin1Char('\n'));
    // The caret's block number counts lines split at newlines, so it indexes lines; the guard
    // skips an index past the end.
    const int line = ValueList->textCursor().blockNumber();
    if (line < lines.size())
        lines.removeAt(line);
    ValueList->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFieldFilterDlg::addDatesFromCalendar()
{
    // A date box kept off screen carries each picked date in the first value box's format, so
    // appended lines read the way that box writes dates. One date is appended per round until the
    // calendar closes without a choice; Today puts in the current date instead.
    TDateEdit picked;
    picked.setDateFormat(qobject_cast<TDateEdit*>(Value1)->dateFormat());
    for (;;) {
        TfrmCalPop calendar(&picked);
        const int result = calendar.exec();
        if (result == TfrmCalPop::TodayChosen)
            picked.setDate(QDate::currentDate());
        else if (result != QDialog::Accepted)
            return;
        ValueList->appendPlainText(picked.dateText());
    }
}

// Date boxes judge blankness themselves; other boxes are blank when only spaces remain.
bool TFieldFilterDlg::isEmptyValue(QLineEdit* box) const
{
    if (auto* date = qobject_cast<TDateEdit*>(box))
        return date->isBlank();
    return box->text().trimmed().isEmpty();
}

// Currency boxes are reformatted first, so the stored value is the box's normalized text, not what
// was typed.
QString TFieldFilterDlg::valueText(QLineEdit* box) const
{
    if (auto* money = qobject_cast<TCurrencyEdit*>(box))
        money->reformat();
    return box->text();
}

// For One Of, lines with more than spaces are kept untrimmed, and none left shows the error with
// the dialog still open. For other operators a blank first value closes the dialog as Cancel with
// the condition untouched, while Between with a blank second value shows the error and stays open.
void TFieldFilterDlg::okClicked()
{
    const int op = chosenOperator();
    QStringList lines;
    if (op == TFilter::OneOf) {
        for (const QString& line : ValueList->toPlainText().split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines.append(line);
        if (lines.isEmpty()) {
            m_prompts.error(QString::fromLatin1(EmptyExpressionMessage));
            return;
        }
    } else {
        if (isEmptyValue(Value1)) {
            reject();
            return;
        }
        if (op == TFilter::Between && isEmptyValue(Value2)) {
            m_prompts.error(QString::fromLatin1(EmptyExpressionMessage));
            return;
        }
    }
    // Values is replaced for every operator, so moving from One Of to < empties the stored list.
    // The first value is cleared for One Of, the second for all but Between. Example: Between 10
    // and 20 stores "10", "20" and no list.
    m_condition.Values = lines;
    m_filters.SetCondition(m_condition, op == TFilter::OneOf ? QString() : valueText(Value1),
                           op == TFilter::Between ? valueText(Value2) : QString(), kindOf(m_field.kind), op);
    accept();
}
