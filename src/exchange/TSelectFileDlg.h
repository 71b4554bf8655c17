#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

// The chooser of a table file of the exchange folder: a name typed into "File Name:", or one of the folder's
// tables picked from the list. The caption is the prompt; help opens the export page when it names an
// export, otherwise the import page.
class TSelectFileDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int exportHelpContext = 26;
    static constexpr int importHelpContext = 25;

    TSelectFileDlg(const QString& prompt, const QString& folder, QWidget* parent = nullptr);

    // What was typed or picked; empty when it is still a pattern.
    QString fileName() const;

    QLineEdit* FileNameEdit;
    QListWidget* FileList;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;
};
