#pragma once
// The function browser pane: the functions, built-ins and libraries of the
// script loaded for running, grouped by the file that declares them, under
// "Function types". The "Sorting" menu (the tool bar's button and the
// tree's context menu) orders them. Double-click on a declaration asks for
// it to be shown; on any other item, for the editors' arrows to go.
#include <QWidget>
#include <map>
#include <vector>

#include "debugger/FunctionBrowser/FunctionTree.h"
#include "kelvra/ProgramInfo.h"

class QAction;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvra::ide {

class CClassView final : public QWidget {
  Q_OBJECT

 public:
  explicit CClassView(QWidget* parent = nullptr);

  QTreeWidget* Tree() const { return m_tree; }
  QMenu* SortingMenu() const { return m_sortingMenu; }
  QToolButton* SortButton() const { return m_sortButton; }
  QAction* SortAction(CFunctionSort sort) const { return m_sortActions.at(sort); }

  void Fill(const std::vector<script::FunctionInfo>& functions);
  void Clear();
  CFunctionSort Sort() const { return m_currentSort; }
  // Orders the tree anew; the button shows the command's image.
  void SetSort(CFunctionSort sort);

 Q_SIGNALS:
  // A line (from 1) of a file.
  void declarationWanted(const QString& path, int line);
  void arrowsClearWanted();

 private:
  void CreateSortingMenu();
  void Rebuild();
  void AddEntry(QTreeWidgetItem* parent, const CFunctionEntry& entry);
  void OnDoubleClick(QTreeWidgetItem* item);
  void ShowContextMenu(const QPoint& position);

  QTreeWidget* m_tree;
  QToolButton* m_sortButton;
  QMenu* m_sortingMenu;
  std::map<CFunctionSort, QAction*> m_sortActions;
  CFunctionSort m_currentSort = CFunctionSort::GroupByType;
  std::vector<script::FunctionInfo> m_functions;
};

}  // namespace kelvra::ide
