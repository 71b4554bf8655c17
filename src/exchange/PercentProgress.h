#pragma once

#include "Progress.h"

class TPercentDlg;

// The progress window answering an export or import: its caption, its bar against the total, or, for a
// run that only counts, "Record #: " and the count without the bar; its Stop button ends the run.
class PercentProgress : public exchange::Progress
{
public:
    explicit PercentProgress(TPercentDlg& window) : m_window(window) {}
    void begin(const QString& caption, int total) override;
    bool reach(int done) override;

private:
    TPercentDlg& m_window;
    bool m_counting = false;
};
