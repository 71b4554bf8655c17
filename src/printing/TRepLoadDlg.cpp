#include "TRepLoadDlg.h"

#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "settings/StreamError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

TRepLoadDlg::TRepLoadDlg(TReportRec& current, const QString& settingsFolder, QWidget* parent)
    : QDialog(parent), m_current(current), m_settingsFolder(settingsFolder)
{
    setObjectName(QStringLiteral("RepLoadDlg"));
    setWindowTitle(QStringLiteral("Load Report Template"));
    m_list.Load(settingsFolder);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Report Templates:"), this));
    TemplateList = new QListWidget(this);
    TemplateList->setObjectName(QStringLiteral("TemplateList"));
    TemplateList->setToolTip(QStringLiteral("All Report Templates"));
    for (int i = 0; i < m_list.Count(); ++i)
        TemplateList->addItem(m_list.Item(i).Name);
    TemplateList->setCurrentRow(-1);
    left->addWidget(TemplateList);
    layout->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    const auto button = [this, buttons](const QString& text, const QString& hint, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(hint);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    OkButton = button(QStringLiteral("&OK"), QStringLiteral("Load Selected Report Template"), "OkButton");
    DeleteButton =
        button(QStringLiteral("&Delete"), QStringLiteral("Delete Selected Report Template"), "DeleteButton");
    CancelButton = button(QStringLiteral("Cancel"), QStringLiteral("Close This Window"), "CancelButton");
    HelpButton = button(QStringLiteral("&Help"), QString(), "HelpButton");
    buttons->addStretch();
    layout->addLayout(buttons);
    OkButton->setDefault(true);

    connect(OkButton, &QPushButton::clicked, this, &TRepLoadDlg::choose);
    connect(DeleteButton, &QPushButton::clicked, this, &TRepLoadDlg::deleteSelected);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
    connect(TemplateList, &QListWidget::itemDoubleClicked, this, &TRepLoadDlg::choose);
}

void TRepLoadDlg::deleteSelected()
{
    const int row = TemplateList->currentItem() ? TemplateList->currentRow() : -1;
    if (row < 0 || !messages::askYesNo(this, QString::fromLatin1(DeleteQuestion)))
        return;
    delete TemplateList->takeItem(row);
    m_list.Delete(row);
}

void TRepLoadDlg::choose()
{
    try {
        m_list.Save(m_settingsFolder);
    } catch (const settings::StreamError& error) {
        messages::error(this, error.message());
        return;
    }
    const int row = TemplateList->currentItem() && TemplateList->currentItem()->isSelected()
                        ? TemplateList->currentRow()
                        : -1;
    if (row >= 0)
        m_current.CopyFrom(m_list.Item(row));
    accept();
}

} // namespace printing
