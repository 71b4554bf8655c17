#pragma once

#include "controls/HelpPages.h"

#include <QList>

// Catches the help contexts the code under test asks for, instead of opening the help window.
class HelpRequests
{
public:
    HelpRequests()
    {
        help::setRequestHandler([this](int context) { m_contexts.append(context); });
    }
    ~HelpRequests() { help::setRequestHandler({}); }
    HelpRequests(const HelpRequests&) = delete;
    HelpRequests& operator=(const HelpRequests&) = delete;

    // The help contexts asked for, in order.
    QList<int> contexts() const { return m_contexts; }

private:
    QList<int> m_contexts;
};
