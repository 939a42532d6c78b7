#pragma once
// CTreeBar: the docking bar with the tree of editor views. A mouse click posts a
// show-view request to the main window; moving the selection with the keyboard
// opens nothing.

#include <QDockWidget>

class QTreeWidget;

namespace torvak {

class XmlDocument;

class CTreeBar : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 123;
    static constexpr int kTreeId = 1000;

    CTreeBar(int width, QWidget* mainWindow);

    /// Root = display model name, one child per TREEVIEW item (its data = view index).
    void Fill(XmlDocument& language);
    /// Texts only: items are neither added nor removed.
    void Relabel(XmlDocument& language);
    /// The width that shows every label whole in the language in use.
    int PreferredWidth() const;
    /// The width the bar last had.
    int LastWidth() const { return m_width; }
    QTreeWidget* Tree() const { return m_tree; }
    /// The view index a click at `pos` (viewport coordinates) opens.
    int ViewIndexAt(const QPoint& pos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidget* m_tree;
    QWidget* m_mainWindow;
    int m_width;
};

} // namespace torvak
