/*
 * Lets the user pick palette colours for a run of consecutive slots in a colour scheme, with one
 * radio button per slot starting at firstSlot. Each grid click is written straight into the
 * caller's scheme. A copy taken at construction is restored on cancel, and groupChanged compares
 * the scheme with that copy over the dialog's slots only.
 */
#include "TColorDlg.h"

#include "controls/TPaletteGrid.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QStringList TColorDlg::defaultItems()
{
    return {QStringLiteral("Text Color"), QStringLiteral("Bgnd Color")};
}

TColorDlg::TColorDlg(settings::ColorSlots& scheme, int firstSlot, const QString& groupCaption,
                     const QStringList& items, QWidget* parent)
    : QDialog(parent), m_scheme(scheme), m_original(scheme), m_firstSlot(firstSlot),
      m_itemCount(static_cast<int>(std::min<qsizetype>(items.size(), settings::ColorSlotCount - firstSlot))),
      m_items(new QButtonGroup(this)), m_grid(new TPaletteGrid)
{
    setWindowTitle(QStringLiteral("Set Colors"));
    auto* group = new QGroupBox(groupCaption);
    group->setObjectName(QStringLiteral("ColorItems"));
    auto* itemsLayout = new QVBoxLayout(group);
    for (int i = 0; i < m_itemCount; ++i) {
        auto* item = new QRadioButton(items[i]);
        // The button id equals the item index, so checkedId maps straight to slot m_firstSlot +
        // id.
        m_items->addButton(item, i);
        itemsLayout->addWidget(item);
    }
    itemsLayout->addStretch();

    auto* colors = new QVBoxLayout;
    auto* colorsLabel = new QLabel(QStringLiteral("Colors:"));
    colorsLabel->setBuddy(m_grid);
    colors->addWidget(colorsLabel);
    colors->addWidget(m_grid);
    colors->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TColorDlg::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(group, 1);
    top->addLayout(colors);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    connect(m_items, &QButtonGroup::idClicked, this, [this] { showSelectedSlot(); });
    connect(m_grid, &TPaletteGrid::cellClicked, this, &TColorDlg::chooseColor);
    // Checks the first item and shows its colour. With no items, checkedId is -1 and the grid
    // shows nothing chosen.
    selectItem(0);
}

int TColorDlg::selectedItem() const
{
    return m_items->checkedId();
}

void TColorDlg::selectItem(int item)
{
    if (QAbstractButton* button = m_items->button(item))
        button->setChecked(true);
    showSelectedSlot();
}

void TColorDlg::showSelectedSlot()
{
    const int item = selectedItem();
    // An index of -1 tells the grid that no colour is chosen.
    m_grid->setChosenIndex(item < 0 ? -1 : m_scheme[static_cast<size_t>(m_firstSlot + item)]);
}

void TColorDlg::chooseColor(int paletteIndex)
{
    const int item = selectedItem();
    // A click on the grid with no item checked changes nothing.
    if (item < 0)
        return;
    // The palette index is stored narrowed to 8 bits.
    m_scheme[static_cast<size_t>(m_firstSlot + item)] = static_cast<quint8>(paletteIndex);
    m_grid->setChosenIndex(paletteIndex);
}

bool TColorDlg::groupChanged() const
{
    for (int i = 0; i < m_itemCount; ++i) {
        const auto slot = static_cast<size_t>(m_firstSlot + i);
        if (m_scheme[slot] != m_original[slot])
            return true;
    }
    return false;
}

void TColorDlg::reject()
{
    // The whole scheme is restored, not just this dialog's slots, before the base reject runs, so
    // the caller sees the original values once exec returns.
    m_scheme = m_original;
    QDialog::reject();
}
