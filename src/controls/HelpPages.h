#pragma once

#include <functional>
#include <QString>
#include <QUrl>

class QApplication;
class QWidget;
class THelpWindow;

// The program's help: local HTML pages in the program folder's "help", shown in the help window of the
// program. A window carries its help context in its "helpContext" property; F1 opens the context of the
// focused control or of the nearest window around it that has one.
namespace help {

void setProgramFolder(const QString& folder);
QString helpFolder();

// The page and place that answer a context; the contents page for a context no page answers.
QUrl contextUrl(int context);
QUrl contentsUrl();

// Opens the help window on the context's page (0: the contents page).
void showContext(int context);
// The help window, if it is open.
THelpWindow* helpWindow();

// Where requests go instead of the help window, for tests; an empty handler puts the window back.
void setRequestHandler(std::function<void(int context)> handler);

// F1 anywhere in the application asks for the help context of the focused widget's nearest carrier.
void installF1Key(QApplication& application);
// The context F1 asks for when widget has the focus: its own, or that of the nearest parent with one.
int contextOf(const QWidget* widget);

} // namespace help
