#pragma once

#include "TBrowser0.h"

class QWidget;

namespace web {

// The browser link of the windows: a failure is shown in an error box with a Help button.
class TBrowser : public TBrowser0
{
public:
    explicit TBrowser(QWidget* owner) : m_owner(owner) {}

protected:
    void NotFound() override;

private:
    QWidget* m_owner;
};

} // namespace web
