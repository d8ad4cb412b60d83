/*
 * Shows the script's functions as a Qt tree. Fill keeps a copy of the engine's list, and Rebuild
 * turns it through BuildFunctionTree into one bold "Function types" item with a child for each
 * declaring file, followed by the built-ins. The kSortCommands table drives both the menu's
 * actions and m_sortActions, so each sort order has one checkable action in an exclusive group.
 * SetSort checks that action, swaps the button's image and rebuilds from the stored copy. Items
 * that carry a declaration keep its path and line in two data roles, which OnDoubleClick reads
 * back to choose which signal to emit.
 */
#include "debugger/FunctionBrowser/ClassView.h"

#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "debugger/Core/Icons.h"

namespace kelvra::ide {

namespace {

// Both roles sit above Qt::UserRole, so they never clash with Qt's own roles; LineRole is PathRole
// + 1.
enum Role { PathRole = Qt::UserRole + 1, LineRole };

// One row of the sorting menu: the order it picks, its label ("&" marks the shortcut letter), the
// status-bar tip and its image.
struct SortCommand {
  CFunctionSort sort;
  const char* text;
  const char* prompt;
  IconId icon;
};

// The menu lists the rows in this order. The constructor and SetSort look actions up with at(),
// which throws std::out_of_range for a sort that has no row here.
constexpr SortCommand kSortCommands[] = {
    {CFunctionSort::GroupByType, "Group by t&ype", "Functions, then libraries, in the order declared",
     IconId::GroupByType},
    {CFunctionSort::Alphabetical, "&Sort Alphabeticaly", "By name", IconId::SortAlphabetically},
    {CFunctionSort::ByType, "Sort by &Type", "By return type, then by name", IconId::SortByType},
    {CFunctionSort::ByAccess, "Sort by Acc&ess", "In the order the script declares them", IconId::SortByAccess},
};

// Plain functions and a library's functions share the function image; only built-ins and libraries
// get their own.
IconId IconOf(script::FunctionInfo::Kind kind) {
  switch (kind) {
    case script::FunctionInfo::Kind::BuiltIn:
      return IconId::BuiltInFunction;
    case script::FunctionInfo::Kind::Library:
      return IconId::Library;
    case script::FunctionInfo::Kind::Function:
    case script::FunctionInfo::Kind::LibraryFunction:
      break;
  }
  // Reached for Function and LibraryFunction, and for any value outside the four cases.
  return IconId::Function;
}

// The engine gives paths as bytes in the file-system encoding; decodeName turns them into a
// QString the way Qt does for file names.
QString Decoded(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The parent owns the new item. The item shows the info's text rather than its bare name.
QTreeWidgetItem* NewItem(QTreeWidgetItem* parent, const script::FunctionInfo& info) {
  auto* item = new QTreeWidgetItem(parent, {QString::fromStdString(info.text)});
  item->setIcon(0, Icon(IconOf(info.kind)));
  // What a file declares leads to its declaration; the built-ins lead nowhere.
  if (!info.file.empty() && info.line > 0) {
    item->setData(0, PathRole, Decoded(info.file));
    item->setData(0, LineRole, static_cast<int>(info.line));
  }
  return item;
}

}  // namespace

// Each child widget has this view as its parent, so Qt deletes them with it. The tool bar above
// the tree holds only the sort button, and zero margins and spacing let the tree reach the pane's
// edges.
CClassView::CClassView(QWidget* parent)
    : QWidget(parent),
      m_tree(new QTreeWidget(this)),
      m_sortButton(new QToolButton(this)),
      m_sortingMenu(new QMenu(this)) {
  auto* tools = new QToolBar(this);
  tools->setIconSize(QSize(16, 16));
  tools->addWidget(m_sortButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools);
  layout->addWidget(m_tree);
  // Must run before any SetSort, because it fills the m_sortActions that SetSort reads.
  CreateSortingMenu();

  m_tree->setHeaderHidden(true);
  m_tree->setUniformRowHeights(true);
  // With CustomContextMenu the tree emits customContextMenuRequested instead of showing a menu of
  // its own, and ShowContextMenu answers it with the sorting menu.
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CClassView::OnDoubleClick);
  connect(m_tree, &QWidget::customContextMenuRequested, this, &CClassView::ShowContextMenu);
}

void CClassView::CreateSortingMenu() {
  m_sortingMenu->setTitle(QStringLiteral("Sorting"));
  // An action group is exclusive by default, so checking one command unchecks the previous one.
  // The view owns the group.
  auto* group = new QActionGroup(this);
  for (const SortCommand& command : kSortCommands) {
    QAction* action = m_sortingMenu->addAction(Icon(command.icon), QString::fromLatin1(command.text));
    action->setCheckable(true);
    action->setStatusTip(QString::fromLatin1(command.prompt));
    // Only the action of m_currentSort starts checked, which is GroupByType at construction.
    action->setChecked(command.sort == m_currentSort);
    group->addAction(action);
    // The sort is copied out of the loop variable so that each lambda keeps its own value.
    const CFunctionSort sort = command.sort;
    // By the time triggered fires, the group has already checked the action. SetSort checks it
    // again and rebuilds only if the order changed.
    connect(action, &QAction::triggered, this, [this, sort] { SetSort(sort); });
    m_sortActions[sort] = action;
  }
  // With InstantPopup, any press on the button opens the menu, since the button has no default
  // action.
  m_sortButton->setPopupMode(QToolButton::InstantPopup);
  m_sortButton->setMenu(m_sortingMenu);
  m_sortButton->setIcon(m_sortActions.at(m_currentSort)->icon());
  m_sortButton->setToolTip(QStringLiteral("Sorting"));
}

void CClassView::SetSort(CFunctionSort sort) {
  // The action is checked even when the sort is unchanged, so a call from code keeps the menu in
  // step. The early return then skips rebuilding a tree that would come out the same.
  m_sortActions.at(sort)->setChecked(true);
  if (sort == m_currentSort) return;
  m_currentSort = sort;
  m_sortButton->setIcon(m_sortActions.at(sort)->icon());
  Rebuild();
}

// The stored list is emptied too, so a later SetSort rebuilds nothing instead of the old script's
// functions.
void CClassView::Clear() {
  m_functions.clear();
  m_tree->clear();
}

// The copy lets the tree be rebuilt in another order without asking the engine again.
void CClassView::Fill(const std::vector<script::FunctionInfo>& functions) {
  m_functions = functions;
  Rebuild();
}

void CClassView::Rebuild() {
  m_tree->clear();
  // With no functions not even the "Function types" item is made, so an empty pane stays blank.
  if (m_functions.empty()) return;
  const CFunctionTree tree = BuildFunctionTree(m_functions, m_currentSort);
  auto* top = new QTreeWidgetItem(m_tree, {QStringLiteral("Function types")});
  // The font starts from the item's default, so only the weight changes.
  QFont bold = top->font(0);
  bold.setBold(true);
  top->setFont(0, bold);
  top->setIcon(0, Icon(IconId::Folder));
  for (const CFileEntry& file : tree.files) {
    const QString path = Decoded(file.path);
    // The row shows only the file name, and the tool tip holds the whole path: "/w/a/s.kelvra"
    // shows as "s.kelvra".
    auto* fileItem = new QTreeWidgetItem(top, {QFileInfo(path).fileName()});
    fileItem->setIcon(0, Icon(IconId::ScriptFile));
    fileItem->setToolTip(0, path);
    for (const CFunctionEntry& entry : file.entries) AddEntry(fileItem, entry);
  }
  // Built-ins hang directly under the top item, after every file.
  for (const CFunctionEntry& entry : tree.builtIns) AddEntry(top, entry);
  m_tree->expandAll();
}

// A library's functions become children of its item and get no children of their own.
void CClassView::AddEntry(QTreeWidgetItem* parent, const CFunctionEntry& entry) {
  QTreeWidgetItem* item = NewItem(parent, entry.info);
  for (const script::FunctionInfo& function : entry.libraryFunctions) NewItem(item, function);
}

void CClassView::OnDoubleClick(QTreeWidgetItem* item) {
  const QString path = item->data(0, PathRole).toString();
  const int line = item->data(0, LineRole).toInt();
  // Items without both roles (the top item, files, built-ins) clear the arrows instead. A missing
  // LineRole reads as 0 and fails the test as well.
  if (!path.isEmpty() && line > 0) {
    Q_EMIT declarationWanted(path, line);
  } else {
    Q_EMIT arrowsClearWanted();
  }
}

void CClassView::ShowContextMenu(const QPoint& position) {
  // The item under the pointer becomes current first, so the menu opens over a visible selection.
  // position is in viewport coordinates, hence the mapping to global coordinates; exec blocks
  // until the menu closes.
  if (QTreeWidgetItem* item = m_tree->itemAt(position)) m_tree->setCurrentItem(item);
  m_tree->setFocus();
  m_sortingMenu->exec(m_tree->viewport()->mapToGlobal(position));
}

}  // namespace kelvra::ide
