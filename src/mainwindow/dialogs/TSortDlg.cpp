/*
 * Lets the user pick a primary and a secondary sort column, each with its own direction, and turns
 * the choice into SortSettings. The constructor fills both boxes from the eligible fields, records
 * in m_columns the column number behind each list item, and selects the stored columns and
 * directions. Any change to either box or to the primary direction runs applyRules, which keeps
 * the secondary choice consistent with the primary.
 */
#include "TSortDlg.h"

#include "controls/HelpPages.h"
#include "store/DatabaseFolder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Builds a titled group with an ascending and a descending radio button and hands the buttons back
// through the references; the group's layout owns them.
QGroupBox* orderGroup(QRadioButton*& ascending, QRadioButton*& descending)
{
    auto* group = new QGroupBox(QStringLiteral("Sort Order"));
    ascending = new QRadioButton(QStringLiteral("Ascending"));
    descending = new QRadioButton(QStringLiteral("Descending"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(ascending);
    layout->addWidget(descending);
    return group;
}

QWidget* fieldChoice(const QString& caption, QComboBox* box, QGroupBox* order)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    label->setBuddy(box);
    layout->addWidget(label);
    layout->addWidget(box);
    layout->addWidget(order);
    layout->addStretch();
    return column;
}

} // namespace

TSortDlg::TSortDlg(const controls::FieldList& fields, const settings::SortSettings& sort, QWidget* parent)
    : QDialog(parent), PrimaryField(new QComboBox), SecondaryField(new QComboBox),
      PrimaryOrder(orderGroup(PrimaryAscending, PrimaryDescending)),
      SecondaryOrder(orderGroup(SecondaryAscending, SecondaryDescending)),
      OkButton(new QPushButton(QStringLiteral("&OK"))),
      CancelButton(new QPushButton(QStringLiteral("&Cancel"))),
      HelpButton(new QPushButton(QStringLiteral("&Help"))), m_fields(fields)
{
    setObjectName(QStringLiteral("SortDlg"));
    setWindowTitle(QStringLiteral("Sort Options"));
    setProperty("helpContext", helpContext);
    PrimaryField->setObjectName(QStringLiteral("PrimaryField"));
    SecondaryField->setObjectName(QStringLiteral("SecondaryField"));

    // Item 0 means no column (entry order, or no secondary key), so item k maps to m_columns[k -
    // 1].
    PrimaryField->addItem(QStringLiteral("Entry Order"));
    SecondaryField->addItem(QStringLiteral("NONE"));
    // Only eligible fields get an item. With fields A, B and C where B cannot sort, item 1 is A
    // and item 2 is C, and m_columns holds each one's field index plus FirstFieldOffset.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!controls::canBeColumnOrSortField(m_fields[i].kind))
            continue;
        m_columns.append(i + store::FirstFieldOffset);
        PrimaryField->addItem(m_fields[i].caption);
        SecondaryField->addItem(m_fields[i].caption);
    }
    // These are set before the signals are connected, so the single applyRules call at the end
    // enforces the rules on the loaded settings.
    choose(PrimaryField, sort.primaryColumn);
    choose(SecondaryField, sort.secondaryColumn);
    (sort.primaryDescending ? PrimaryDescending : PrimaryAscending)->setChecked(true);
    (sort.secondaryDescending ? SecondaryDescending : SecondaryAscending)->setChecked(true);

    auto* choices = new QHBoxLayout;
    choices->addWidget(fieldChoice(QStringLiteral("Primary Sort Field:"), PrimaryField, PrimaryOrder));
    choices->addWidget(fieldChoice(QStringLiteral("Secondary Sort Field:"), SecondaryField, SecondaryOrder));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // With auto-default off on all three buttons, a focused Cancel or Help does not take Enter; it
    // stays with OK.
    for (QPushButton* button : {OkButton, CancelButton, HelpButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    OkButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(buttons);

    connect(PrimaryField, &QComboBox::currentIndexChanged, this, &TSortDlg::applyRules);
    connect(SecondaryField, &QComboBox::currentIndexChanged, this, &TSortDlg::applyRules);
    // toggled fires on both check and uncheck, so watching Descending also covers a switch to
    // Ascending.
    connect(PrimaryDescending, &QRadioButton::toggled, this, &TSortDlg::applyRules);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
    applyRules();
}

// Item 0 and no selection (-1) both give 0, and m_columns.value also gives 0 for an index past its
// end.
int TSortDlg::chosenColumn(const QComboBox* box) const
{
    const int item = box->currentIndex();
    return item > 0 ? m_columns.value(item - 1) : 0;
}

// A column below FirstFieldOffset, or one that is no longer eligible, falls back to item 0.
void TSortDlg::choose(QComboBox* box, int column)
{
    const int item = static_cast<int>(m_columns.indexOf(column));
    box->setCurrentIndex(column >= store::FirstFieldOffset && item >= 0 ? item + 1 : 0);
}

bool TSortDlg::isTextColumn(int column) const
{
    const int field = column - store::FirstFieldOffset;
    return field >= 0 && field < m_fields.size() && m_fields[field].kind == controls::FieldKind::Text;
}

void TSortDlg::applyRules()
{
    // Without the blocker, resetting the secondary box here would re-enter applyRules.
    const QSignalBlocker blockSecondary(SecondaryField);
    const int primary = chosenColumn(PrimaryField);
    if (primary == 0 || chosenColumn(SecondaryField) == primary)
        SecondaryField->setCurrentIndex(0);
    const int secondary = chosenColumn(SecondaryField);
    // With no secondary key, the direction is forced to ascending and locked. When both keys are
    // text columns, the secondary direction copies the primary's and is also locked. Otherwise it
    // is free.
    if (secondary == 0) {
        SecondaryAscending->setChecked(true);
        SecondaryOrder->setEnabled(false);
    } else if (isTextColumn(primary) && isTextColumn(secondary)) {
        (PrimaryDescending->isChecked() ? SecondaryDescending : SecondaryAscending)->setChecked(true);
        SecondaryOrder->setEnabled(false);
    } else {
        SecondaryOrder->setEnabled(true);
    }
}

settings::SortSettings TSortDlg::sortSettings() const
{
    return {static_cast<quint8>(chosenColumn(PrimaryField)), PrimaryDescending->isChecked(),
            static_cast<quint8>(chosenColumn(SecondaryField)), SecondaryDescending->isChecked()};
}
