#pragma once

#include <QDialog>

namespace html {

class HtmlWriter;

// The window shown while a site is written: a borderless box under the hourglass reading "Generating
// Report. Please, Wait...", with a Stop button that ends the run after the record being written.
class THtmlWaitDlg : public QDialog
{
public:
    static constexpr char Caption[] = "Generating Report. Please, Wait...";

    THtmlWaitDlg(HtmlWriter& writer, QWidget* parent = nullptr);
};

} // namespace html
