#pragma once

#include "controls/TemplateChoiceDlg.h"
#include "TColorList.h"

namespace store {
class Prompts;
}

// "Load Color Template": the colour templates by name, the first selected, with Delete. It works on the
// caller's list; after OK, chosen() is the selected template's index (-1 when none is selected) and the
// caller writes the list back, deletions included.
class TLoadColorsDlg : public TemplateChoiceDlg
{
    Q_OBJECT
public:
    static constexpr char DeleteQuestion[] = "Delete Selected Color Template?";

    TLoadColorsDlg(TColorList& templates, store::Prompts& prompts, QWidget* parent = nullptr);

    int chosen() const { return m_chosen; }

private:
    void deleteSelected();

    TColorList& m_templates;
    store::Prompts& m_prompts;
    int m_chosen = -1;
};
