#include "TLoadColorsDlg.h"

#include "controls/HelpPages.h"
#include "store/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TLoadColorsDlg::TLoadColorsDlg(TColorList& templates, store::Prompts& prompts, QWidget* parent)
    : QDialog(parent), TemplateList(new QListWidget), OkButton(new QPushButton(QStringLiteral("&OK"))),
      CancelButton(new QPushButton(QStringLiteral("&Cancel"))),
      HelpButton(new QPushButton(QStringLiteral("&Help"))),
      DeleteButton(new QPushButton(QStringLiteral("&Delete"))), m_templates(templates), m_prompts(prompts)
{
    setObjectName(QStringLiteral("LoadColorsDlg"));
    setWindowTitle(QStringLiteral("Load Color Template"));
    setProperty("helpContext", helpContext);
    TemplateList->setObjectName(QStringLiteral("TemplateList"));
    for (int i = 0; i < m_templates.Count(); ++i)
        TemplateList->addItem(m_templates.Items(i).Name);
    TemplateList->setCurrentRow(0);

    auto* label = new QLabel(QStringLiteral("Color Templates:"));
    label->setBuddy(TemplateList);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {OkButton, CancelButton, HelpButton, DeleteButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    OkButton->setDefault(true);
    auto* list = new QVBoxLayout;
    list->addWidget(label);
    list->addWidget(TemplateList);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(buttons);

    connect(OkButton, &QPushButton::clicked, this, [this] {
        m_chosen = selectedRow();
        accept();
    });
    connect(TemplateList, &QListWidget::itemDoubleClicked, OkButton, &QPushButton::click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
    connect(DeleteButton, &QPushButton::clicked, this, &TLoadColorsDlg::deleteSelected);
}

// The rows are the entries' indexes: the list shows them in list order.
int TLoadColorsDlg::selectedRow() const
{
    const QList<QListWidgetItem*> selected = TemplateList->selectedItems();
    return selected.isEmpty() ? -1 : TemplateList->row(selected.first());
}

void TLoadColorsDlg::deleteSelected()
{
    const int row = selectedRow();
    if (row < 0 || !m_prompts.askYesNo(QString::fromLatin1(DeleteQuestion)))
        return;
    m_templates.Delete(row);
    delete TemplateList->takeItem(row);
    TemplateList->setCurrentRow(std::min(row, TemplateList->count() - 1));
}
