/*
 * Lists the colour template names for choosing, records the selected row when OK closes the
 * dialog, and deletes the selected template from the caller's list after a yes/no prompt, removing
 * its row too so list rows and template indexes stay aligned.
 */
#include "TLoadColorsDlg.h"

#include "store/Prompts.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// Names are taken in list order, so row i of the chooser names template i, which is what chosen()
// and Delete rely on.
QStringList namesOf(const TColorList& templates)
{
    QStringList names;
    for (int i = 0; i < templates.Count(); ++i)
        names.append(templates.Items(i).Name);
    return names;
}

} // namespace

TLoadColorsDlg::TLoadColorsDlg(TColorList& templates, store::Prompts& prompts, QWidget* parent)
    : TemplateChoiceDlg(QStringLiteral("Load Color Template"), QStringLiteral("Color Templates:"),
                        namesOf(templates), parent),
      m_templates(templates), m_prompts(prompts)
{
    setObjectName(QStringLiteral("LoadColorsDlg"));
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        m_chosen = selectedRow();
        accept();
    });
    // A double-click goes through OK's click, so it records the row the same way.
    connect(TemplateList, &QListWidget::itemDoubleClicked, OkButton, &QPushButton::click);
    connect(DeleteButton, &QPushButton::clicked, this, &TLoadColorsDlg::deleteSelected);
}

void TLoadColorsDlg::deleteSelected()
{
    const int row = selectedRow();
    if (row < 0 || !m_prompts.askYesNo(QString::fromLatin1(DeleteQuestion)))
        return;
    m_templates.Delete(row);
    delete TemplateList->takeItem(row);
    // Deleting row 2 of three leaves two rows and selects row 1; deleting the only row selects -1.
    TemplateList->setCurrentRow(std::min(row, TemplateList->count() - 1));
}
