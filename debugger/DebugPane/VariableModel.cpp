/*
 * Holds the variable tree as Nodes under a root whose children are the frame's variables; a deeper
 * Node is made the first time Qt reaches its row, and only while the model is live. A QModelIndex
 * carries its parent's Node as internal pointer, so NodeOf and ChildOf turn an index into a Node,
 * making it on the way when allowed. index, parent, rowCount and hasChildren answer Qt from these
 * nodes, and data reads value and address from the handle while live, keeping the last texts
 * otherwise.
 */
#include "debugger/DebugPane/VariableModel.h"

#include <limits>
#include <optional>

#include "debugger/DebugPane/ClipboardValue.h"

namespace kelvra::ide {

struct CVariableModel::Node {
  Node(script::VariableHandle variable, Node* parentNode, int rowInParent)
      : handle(std::move(variable)),
        parent(parentNode),
        row(rowInParent),
        name(QString::fromStdString(handle.Name())),
        type(QString::fromStdString(handle.TypeName())) {}

  script::VariableHandle handle;
  Node* parent;
  int row;
  QString name;
  QString type;
  // Last texts read while live, shown again while not live.
  QString value;
  QString address;
  // Sized when first needed; a child is made when first asked for.
  std::optional<std::vector<std::unique_ptr<Node>>> children;
};

CVariableModel::CVariableModel(QObject* parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Node>(script::VariableHandle(), nullptr, 0)) {
  // The root's children always exist, so it answers rows when not live and hasChildren may use
  // them directly.
  m_root->children.emplace();
}

CVariableModel::~CVariableModel() = default;

void CVariableModel::SetVariables(std::vector<script::VariableHandle> variables) {
  beginResetModel();
  // Top-level rows count as made; emplace drops every old node along with the old vector.
  m_madeRows = variables.size();
  m_root->children.emplace();
  m_root->children->reserve(variables.size());
  for (script::VariableHandle& variable : variables) {
    m_root->children->push_back(
        std::make_unique<Node>(std::move(variable), m_root.get(), static_cast<int>(m_root->children->size())));
  }
  endResetModel();
}

void CVariableModel::Clear() {
  beginResetModel();
  m_madeRows = 0;
  m_root->children.emplace();
  endResetModel();
}

void CVariableModel::SetLive(bool live) { m_live = live; }

QStringList CVariableModel::NamePath(const QModelIndex& index) const {
  QStringList path;
  for (const Node* node = NodeOf(index); node != nullptr && node != m_root.get(); node = node->parent) {
    path.prepend(node->name);
  }
  return path;
}

bool CVariableModel::KnowsChildren(Node& node) const {
  if (node.children) return true;
  if (!m_live) return false;
  const std::size_t count = node.handle.IsExpandable() ? node.handle.ChildCount() : 0;
  // Qt counts rows in int, so a larger count is cut to its maximum; each entry stays null until
  // ChildOf makes it.
  node.children.emplace(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
  return true;
}

CVariableModel::Node* CVariableModel::ChildOf(Node& parent, int row) const {
  // Null for a negative or out-of-range row or for children not yet known; an unmade child stays
  // null while not live.
  if (row < 0 || !KnowsChildren(parent) || static_cast<std::size_t>(row) >= parent.children->size()) return nullptr;
  std::unique_ptr<Node>& child = (*parent.children)[static_cast<std::size_t>(row)];
  if (!child && m_live) {
    child = std::make_unique<Node>(parent.handle.Child(static_cast<std::size_t>(row)), &parent, row);
    ++m_madeRows;
  }
  return child.get();
}

CVariableModel::Node* CVariableModel::NodeOf(const QModelIndex& index) const {
  if (!index.isValid()) return m_root.get();
  // For a top-level row the internal pointer is m_root, so row 3 gives the fourth variable.
  return ChildOf(*static_cast<Node*>(index.internalPointer()), index.row());
}

QModelIndex CVariableModel::index(int row, int column, const QModelIndex& parent) const {
  // Checking against rowCount sizes the parent's children when live.
  if (column < 0 || column >= ColumnCount || row < 0 || row >= rowCount(parent)) return {};
  return createIndex(row, column, NodeOf(parent));
}

QModelIndex CVariableModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const Node* parentNode = static_cast<const Node*>(child.internalPointer());
  if (parentNode == m_root.get()) return {};
  // The parent's own index carries the grandparent as its pointer and sits in column 0.
  return createIndex(parentNode->row, 0, parentNode->parent);
}

int CVariableModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  Node* node = NodeOf(parent);
  if (node == nullptr || !KnowsChildren(*node)) return 0;
  return static_cast<int>(node->children->size());
}

int CVariableModel::columnCount(const QModelIndex&) const { return ColumnCount; }

bool CVariableModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return !m_root->children->empty();
  if (parent.column() > 0) return false;
  // Qt asks this of every row of an opened array: a row not made yet is
  // answered from its declared type, so that it need not be made.
  const Node& above = *static_cast<const Node*>(parent.internalPointer());
  const auto row = static_cast<std::size_t>(parent.row());
  if (!above.children || row >= above.children->size()) return false;
  const Node* node = (*above.children)[row].get();
  // Taken from the parent's handle by row, and only while live.
  if (node == nullptr) return m_live && above.handle.ChildExpands(row);
  return node->children ? !node->children->empty() : node->handle.IsExpandable();
}

QString CVariableModel::ClipboardText(const QModelIndex& index) const {
  // Value and type come from the same row whatever column index has, as shown texts, so a row that
  // is not live copies its last value.
  const QString value = data(index.siblingAtColumn(ValueColumn), Qt::DisplayRole).toString();
  return ClipboardValue(value, data(index.siblingAtColumn(TypeColumn), Qt::DisplayRole).toString());
}

void CVariableModel::SetView(script::ViewAs view) {
  if (view == m_view) return;
  m_view = view;
  const int rows = rowCount();
  // Only top-level value cells are reported; opened rows below rely on the view's repaint.
  if (rows > 0) Q_EMIT dataChanged(index(0, ValueColumn), index(rows - 1, ValueColumn));
}

QVariant CVariableModel::data(const QModelIndex& index, int role) const {
  // Tooltips show the same text as the cell.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  Node* node = NodeOf(index);
  if (node == nullptr) return {};
  switch (index.column()) {
    case NameColumn:
      return node->name;
    case ValueColumn:
      // Read again on every call while live, so each repaint shows current values.
      if (m_live) node->value = QString::fromStdString(node->handle.ValueText(m_view));
      return node->value;
    case TypeColumn:
      return node->type;
    case AddressColumn:
      // An address the heap cannot report leaves the last one shown.
      if (m_live) {
        const std::string address = node->handle.AddressText();
        if (!address.empty()) node->address = QString::fromStdString(address);
      }
      return node->address;
    default:
      return {};
  }
}

QVariant CVariableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case NameColumn:
      return QStringLiteral("Variable");
    case ValueColumn:
      return QStringLiteral("Value");
    case TypeColumn:
      return QStringLiteral("Type");
    case AddressColumn:
      return QStringLiteral("Address");
    default:
      return {};
  }
}

}  // namespace kelvra::ide
