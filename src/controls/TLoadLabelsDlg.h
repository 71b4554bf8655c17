#pragma once

#include "TemplateChoiceDlg.h"

namespace store {
class TTemplateList;
}

// "Load Labels From Template": picks a caption template by name, and deletes templates on the way. After
// OK, fileName() is the chosen template's content file (empty when none was selected); the caller loads it.
class TLoadLabelsDlg : public TemplateChoiceDlg
{
    Q_OBJECT
public:
    static constexpr char DeleteQuestion[] = "Delete Selected Template?";

    explicit TLoadLabelsDlg(store::TTemplateList& templates, QWidget* parent = nullptr);

    QString fileName() const { return m_fileName; }

private:
    void deleteSelected();
    void choose();

    store::TTemplateList& m_templates;
    QString m_fileName;
};
