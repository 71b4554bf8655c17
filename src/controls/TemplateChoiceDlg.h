#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// A window that lists templates by name, the first one selected, with OK, Cancel, Help and Delete beside
// the list. Cancel closes it and Help shows its page; what OK and Delete do, and which button Enter
// presses, is the derived window's.
class TemplateChoiceDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 100;

    QListWidget* TemplateList;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;
    QPushButton* DeleteButton;

protected:
    TemplateChoiceDlg(const QString& title, const QString& listCaption, const QStringList& names,
                      QWidget* parent);

    // The selected row, -1 when none is; the list shows the entries in list order, so its rows are the
    // entries' indexes.
    int selectedRow() const;
};

// Asks for the name of a new template in a window of the title ("Template Name:"). Empty when the user
// cancels, gives none, or gives one the settings files cannot hold (after telling why).
QString AskNewTemplateName(QWidget* parent, const QString& title);
