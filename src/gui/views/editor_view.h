#pragma once
// Base of the editor views shown in the main window: each view reloads all of its
// controls from the radio image in Refresh().

#include <QWidget>

namespace torvak {

class CEditorView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    /// Reloads every control (texts, lists and values) from the language and the image.
    virtual void Refresh() = 0;
    /// Runs once, before the window is first shown; the default refreshes.
    virtual void FirstShow() { Refresh(); }
};

} // namespace torvak
