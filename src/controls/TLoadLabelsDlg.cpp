/*
 * A template chooser over a store::TTemplateList whose list rows match the store's indexes. OK
 * records the selected template's file name and accepts. Delete asks first, then removes the same
 * row from both the list widget and the store, so the two stay aligned.
 */
#include "TLoadLabelsDlg.h"

#include "MessageBoxes.h"
#include "store/TTemplateList.h"

#include <QListWidget>
#include <QPushButton>

TLoadLabelsDlg::TLoadLabelsDlg(store::TTemplateList& templates, QWidget* parent)
    : TemplateChoiceDlg(QStringLiteral("Load Labels From Template"), QStringLiteral("Label Templates:"),
                        templates.Names(), parent),
      m_templates(templates)
{
    setObjectName(QStringLiteral("LoadLabelsDlg"));
    DeleteButton->setDefault(true); // Enter deletes, so a template is loaded only on purpose
    connect(OkButton, &QPushButton::clicked, this, &TLoadLabelsDlg::choose);
    connect(DeleteButton, &QPushButton::clicked, this, &TLoadLabelsDlg::deleteSelected);
}

void TLoadLabelsDlg::deleteSelected()
{
    // An empty list returns before the question is ever asked.
    if (TemplateList->count() == 0 || !messages::askYesNo(this, QString::fromLatin1(DeleteQuestion)))
        return;
    const int row = selectedRow();
    if (row < 0)
        return;
    delete TemplateList->takeItem(row);
    m_templates.Delete(row);
}

void TLoadLabelsDlg::choose()
{
    const int row = selectedRow();
    // A selection past the store's count, or none at all, leaves the file name empty; the dialog
    // is accepted either way.
    m_fileName = row >= 0 && row < m_templates.Count() ? m_templates.Items(row).FileName : QString();
    accept();
}
