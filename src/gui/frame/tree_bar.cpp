#include "frame/tree_bar.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

#include "text/dialog_texts.h"
#include "text/text_catalogue.h"
#include "widgets/command_event.h"
#include "xml/xml_document.h"

namespace torvak {

CTreeBar::CTreeBar(int width, QWidget* mainWindow)
    : QDockWidget(QStringLiteral("Tree Bar"), mainWindow), m_tree(new QTreeWidget(this)),
      m_mainWindow(mainWindow), m_width(width) {
    setObjectName(QStringLiteral("TreeBar"));
    setProperty("ctrlId", kControlId);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    m_tree->setProperty("ctrlId", kTreeId);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setColumnCount(1);
    m_tree->viewport()->installEventFilter(this);
    m_tree->setAccessibleName(windowTitle());
    // Enter (and a double click) on an item opens its view, so the tree works without a mouse.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item != nullptr && m_mainWindow != nullptr) {
            QCoreApplication::postEvent(
                m_mainWindow, new CShowViewEvent(item->data(0, Qt::UserRole).toInt() & 0xFFFF));
        }
    });
    setWidget(m_tree);
}

void CTreeBar::Fill(XmlDocument& language) {
    m_tree->clear();
    auto* root = new QTreeWidgetItem(m_tree);
    root->setText(0, Q(LoadText(language, "CONFIG", "disp", "")));
    root->setData(0, Qt::UserRole, 0);
    int k = 0;
    for (std::string t = LoadText(language, "TREEVIEW", "item", ""); !t.empty();
         t = LoadNextText(language, "item", "")) {
        auto* child = new QTreeWidgetItem(root);
        child->setText(0, Q(t));
        child->setData(0, Qt::UserRole, k++);
    }
    root->setExpanded(true);
    m_tree->setCurrentItem(root);
}

int CTreeBar::PreferredWidth() const {
    // The widest label with its indentation, plus the frame and a scroll bar's room.
    int widest = 0;
    const QFontMetrics metrics = m_tree->fontMetrics();
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p != nullptr; p = p->parent()) {
            ++depth;
        }
        widest = std::max(widest, metrics.horizontalAdvance((*it)->text(0)) +
                                      (depth + 1) * m_tree->indentation());
    }
    return widest + 2 * m_tree->frameWidth() + metrics.averageCharWidth() * 4;
}

void CTreeBar::Relabel(XmlDocument& language) {
    QTreeWidgetItem* root = m_tree->topLevelItem(0);
    if (root == nullptr) {
        return;
    }
    root->setText(0, Q(LoadText(language, "CONFIG", "disp", "")));
    // The bar's title is its View menu entry without the mnemonic.
    QString title = Q(LoadText(language, "SUBMENU", "id_32783", "Tree &Bar"));
    setWindowTitle(title.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
    std::string t = LoadText(language, "TREEVIEW", "item", "");
    for (int i = 0; i < root->childCount() && !t.empty(); ++i) {
        root->child(i)->setText(0, Q(t));
        t = LoadNextText(language, "item", "");
    }
}

int CTreeBar::ViewIndexAt(const QPoint& pos) const {
    QTreeWidgetItem* item = m_tree->itemAt(pos);
    if (item == nullptr) {
        return 0;
    }
    // Only the label counts as a hit: the indentation, the expand button and the
    // space right of the text show the radio information view.
    const QRect cell = m_tree->visualItemRect(item);
    const int textWidth = m_tree->fontMetrics().horizontalAdvance(item->text(0)) + 8;
    if (pos.x() < cell.left() || pos.x() > cell.left() + textWidth) {
        return 0;
    }
    return item->data(0, Qt::UserRole).toInt();
}

bool CTreeBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_mainWindow != nullptr) {
            const int index = ViewIndexAt(mouse->position().toPoint());
            // Queued, so the click is fully processed before the view opens.
            QCoreApplication::postEvent(m_mainWindow, new CShowViewEvent(index & 0xFFFF));
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void CTreeBar::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    m_width = width();
}

} // namespace torvak
