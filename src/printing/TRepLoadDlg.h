#pragma once

#include "TReportList.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace printing {

// "Load Report Template": the templates of "report.dat" by name. Delete takes a template out of the
// dialog's list; OK writes the list back (only then do deletions reach the file) and copies the selected
// template into the current definition. Cancel forgets the deletions.
class TRepLoadDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 100;
    static constexpr char DeleteQuestion[] = "Delete Selected Item?";

    TRepLoadDlg(TReportRec& current, const QString& settingsFolder, QWidget* parent = nullptr);

    QListWidget* TemplateList;
    QPushButton* OkButton;
    QPushButton* DeleteButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;

private:
    void deleteSelected();
    void choose();

    TReportRec& m_current;
    QString m_settingsFolder;
    TReportList m_list;
};

} // namespace printing
