// The Options window and the tips from the record window: it opens them and puts their outcome in force.
#include "controls/BusyCursor.h"
#include "controls/MessageBoxes.h"
#include "options/HintsFile.h"
#include "options/THintsDlg.h"
#include "options/TOptionsDlg.h"
#include "store/DatabaseFolder.h"
#include "store/TIndex.h"
#include "store/TLabelTemplateList.h"
#include "TForm1.h"

#include <QRandomGenerator>

void TForm1::runOptions()
{
    if (!SaveBeforeCommand())
        return;
    const options::OptionValues before = options::OptionsOf(m_session);
    WidgetPrompts prompts(this);
    TOptionsDlg dialog(m_session, prompts, this);
    if (dialog.exec() == QDialog::Accepted)
        applyOptions(before);
    else
        // Templates the window saved or deleted are the files' now.
        m_labelTemplates->LoadList(m_session.folders.settings + QLatin1Char('/') +
                                   store::TLabelTemplateList::ListFileName);
}

void TForm1::applyOptions(const options::OptionValues& before)
{
    m_labelTemplates->LoadList(m_session.folders.settings + QLatin1Char('/') +
                               store::TLabelTemplateList::ListFileName);
    if (m_session.database.letterTabs != before.database.letterTabs) {
        // Re-applying the order in force recounts the letters and puts the range on "A" (or takes it away).
        BusyCursor busy;
        m_index->ApplySortOrder(*m_database);
        ReloadView();
    }
    ApplyViewOptions();
    if (m_session.colors != before.colors)
        ApplyColors();
    ApplyFonts();
    if (m_session.captions != before.captions && !saveHeaderLayout())
        messages::error(this, QString::fromLatin1(settings::SaveOptionsFailedMessage));
    RefreshRecordList();
    if (m_optionsAppliedHandler)
        m_optionsAppliedHandler();
}

void TForm1::showTips()
{
    WidgetPrompts prompts(this);
    THintsDlg tips(m_session.folders.program + QLatin1Char('/') + hints::FileName,
                   m_session.database.displayTipsOnStartup, prompts,
                   static_cast<int>(QRandomGenerator::global()->bounded(1 << 30)), this);
    tips.exec();
}
