/*
 * Implements a single-column Qt item model over a tree of TreeNode objects that hang from a hidden
 * root, whose index is the invalid QModelIndex. Every structural change goes through attach,
 * detach or moveNode. These wrap the model's begin/end signals and renumber rows so that each
 * node's stored row matches its position among its siblings. A hash from id to node is filled by
 * initializeNode and emptied by unregisterSubtree before a subtree is freed, so nodeById and
 * nodeCount track only live, initialised nodes. Focus and selection live in the selection model,
 * and its current index is the focused node. Captions are stored as CP932 bytes and converted only
 * when shown or edited, and each recorded change raises the tree-modified flag.
 */
#include "core/model/documentmodel.h"

#include "core/model/siblingselectionmodel.h"
#include "core/system/cp932.h"

#include <QFont>
#include <QStringList>

#include <algorithm>

namespace kelp {
namespace {

// Caption that initializeNode gives each new record, kept as raw bytes so it goes into the record
// without conversion.
const char DefaultCaption[] = "\x90\x56\x8B\x4B\x83\x6D\x81\x5B\x83\x68"; // 新規ノード

// Document-order key of a node: the rows from the top level down.
std::vector<int> pathOf(const TreeNode *node)
{
    // Rows are collected while climbing from the node, so the reversal puts them top-down. Every
    // key starts with the same root entry. Comparing the vectors lexicographically then gives
    // document order, e.g. {r,0,2} < {r,0,2,0} < {r,1}.
    std::vector<int> path;
    for (const TreeNode *n = node; n; n = n->parent())
        path.push_back(n->index());
    std::reverse(path.begin(), path.end());
    return path;
}

unsigned char foldAsciiLower(unsigned char c)
{
    // Maps a-z onto A-Z and leaves every other byte unchanged, including all bytes above 0x7F;
    // e.g. 'b' (0x62) becomes 'B' (0x42).
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

} // namespace

DocumentModel::DocumentModel(QObject *parent)
    : QAbstractItemModel(parent),
      m_root(new TreeNode),
      m_selection(new SiblingSelectionModel(this, this))
{
    // The root is marked expanded so that its children, the top-level nodes, count as shown.
    m_root->m_expanded = true;
    // Relays the selection model's pre-change notice as nodes, so focusChanging is emitted while
    // the old node is still current.
    connect(m_selection, &SiblingSelectionModel::currentAboutToChange, this,
        [this](const QModelIndex &current, const QModelIndex &next) {
            emit focusChanging(nodeFromIndex(current), nodeFromIndex(next));
        });
    connect(
        m_selection, &QItemSelectionModel::currentChanged, this, &DocumentModel::onCurrentChanged);
}

DocumentModel::~DocumentModel()
{
    delete m_root;
}

QModelIndex DocumentModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only column 0 exists, and the node pointer itself is the index's internal pointer.
    if (column != 0)
        return QModelIndex();
    const TreeNode *p = parent.isValid() ? nodeFromIndex(parent) : m_root;
    TreeNode *c = p ? p->child(row) : nullptr;
    return c ? createIndex(row, 0, c) : QModelIndex();
}

QModelIndex DocumentModel::parent(const QModelIndex &child) const
{
    const TreeNode *n = nodeFromIndex(child);
    // indexFromNode turns the root into an invalid index, so a top-level node reports no parent,
    // as Qt expects.
    return n ? indexFromNode(n->parent()) : QModelIndex();
}

int DocumentModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const TreeNode *p = parent.isValid() ? nodeFromIndex(parent) : m_root;
    return p ? p->childCount() : 0;
}

int DocumentModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool DocumentModel::hasChildren(const QModelIndex &parent) const
{
    const TreeNode *p = parent.isValid() ? nodeFromIndex(parent) : m_root;
    return p && p->hasChildren();
}

QVariant DocumentModel::data(const QModelIndex &index, int role) const
{
    const TreeNode *n = nodeFromIndex(index);
    if (!n)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return caption(n);
    case Qt::FontRole:
        // Only the focused node is drawn bold; onCurrentChanged emits dataChanged for the old and
        // new node so views ask again.
        if (n == focusedNode()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case ImageIndexRole:
        return n->data().imageIndex;
    case StructureImageRole:
        // Computed on each call from the children and the expanded flag; attach, detach, moveNode
        // and setExpanded emit StructureImageRole changes when either input changes.
        return !n->hasChildren() ? 0 : (n->isExpanded() ? 2 : 1);
    case NodeIdRole:
        return n->data().id;
    case FocusedRole:
        return n == focusedNode();
    default:
        return QVariant();
    }
}

bool DocumentModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TreeNode *n = nodeFromIndex(index);
    if (!n || role != Qt::EditRole)
        return false;
    // The caption is taken before the edit so captionCommitted can report what it replaced.
    const QString before = caption(n);
    // setCaption refuses text that has a character CP932 cannot encode; the edit then returns
    // false and no signal or modified flag follows.
    if (!setCaption(n, value.toString()))
        return false;
    // Committing an in-place edit marks the tree even when the text stayed the same.
    setTreeModified(true);
    emit captionCommitted(n, before);
    return true;
}

Qt::ItemFlags DocumentModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the root, so dropping on empty space below the items is
    // allowed.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
        | Qt::ItemIsDropEnabled;
}

QStringList DocumentModel::mimeTypes() const
{
    return {QStringLiteral("Virtual Tree Data"), QStringLiteral("text/uri-list")};
}

Qt::DropActions DocumentModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

TreeNode *DocumentModel::nodeFromIndex(const QModelIndex &index) const
{
    // An index from another model would carry a pointer of unknown type, so it is rejected instead
    // of being cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TreeNode *>(index.internalPointer());
}

QModelIndex DocumentModel::indexFromNode(const TreeNode *node) const
{
    if (!node || node == m_root)
        return QModelIndex();
    // The row comes from the node's stored row, which renumber keeps equal to its position in the
    // parent's list.
    return createIndex(node->index(), 0, const_cast<TreeNode *>(node));
}

// --- structure -----------------------------------------------------------------------

TreeNode *DocumentModel::createNode()
{
    return new TreeNode;
}

void DocumentModel::renumber(TreeNode *parent, int fromRow)
{
    // Resets m_row for every child from fromRow to the end; each insert or erase shifts all later
    // rows by one.
    for (int i = fromRow; i < parent->childCount(); ++i)
        parent->m_children[size_t(i)]->m_row = i;
}

void DocumentModel::attach(TreeNode *node, TreeNode *parent, int row)
{
    // Checked before the insert, since afterwards the parent always has children. The root is
    // excluded because it has no index to refresh.
    const bool becameParent = parent != m_root && !parent->hasChildren();
    beginInsertRows(indexFromNode(parent), row, row);
    node->m_parent = parent;
    parent->m_children.insert(parent->m_children.begin() + row, node);
    renumber(parent, row);
    endInsertRows();
    if (becameParent)
        emitStructureImageChanged(parent);
}

TreeNode *DocumentModel::detach(TreeNode *node)
{
    TreeNode *parent = node->m_parent;
    const int row = node->m_row;
    beginRemoveRows(indexFromNode(parent), row, row);
    // Erasing shifts later siblings up; renumber then rewrites their rows from the removed
    // position on.
    parent->m_children.erase(parent->m_children.begin() + row);
    renumber(parent, row);
    node->m_parent = nullptr;
    endRemoveRows();
    // The node is only unlinked, not freed; the caller takes ownership of the returned pointer.
    if (parent != m_root && !parent->hasChildren())
        emitStructureImageChanged(parent);
    return node;
}

void DocumentModel::emitStructureImageChanged(TreeNode *node)
{
    const QModelIndex i = indexFromNode(node);
    emit dataChanged(i, i, {StructureImageRole});
}

TreeNode *DocumentModel::insertNode(TreeNode *anchor, AttachMode mode)
{
    TreeNode *node = createNode();
    // A top-level anchor has the root as its parent, so InsertBefore/After work there too; e.g.
    // InsertAfter on the anchor at row 2 places the new node at row 3 beside it.
    if (!anchor || mode == AttachMode::NoPosition) {
        attach(node, m_root, m_root->childCount());
    } else if (mode == AttachMode::InsertBefore) {
        attach(node, anchor->m_parent, anchor->m_row);
    } else if (mode == AttachMode::InsertAfter) {
        attach(node, anchor->m_parent, anchor->m_row + 1);
    } else {
        attach(node, anchor, anchor->childCount());
    }
    // Initialised after attaching, so the node is already in the tree when it gets its id and
    // enters the id hash.
    initializeNode(node);
    return node;
}

TreeNode *DocumentModel::addChild(TreeNode *parent)
{
    return insertNode(parent, parent ? AttachMode::AddChildLast : AttachMode::NoPosition);
}

bool DocumentModel::moveNode(TreeNode *node, TreeNode *target, MoveMode mode)
{
    if (!node || !target || node == target || target->isInSubtreeOf(node))
        return false;
    TreeNode *oldParent = node->m_parent;
    TreeNode *newParent
        = (mode == MoveMode::Before || mode == MoveMode::After) ? target->m_parent : target;
    int row = 0;
    switch (mode) {
    case MoveMode::Before:
        row = target->m_row;
        break;
    case MoveMode::After:
        row = target->m_row + 1;
        break;
    case MoveMode::LastChild:
        row = target->childCount();
        break;
    case MoveMode::FirstChild:
        row = 0;
        break;
    }
    const int oldRow = node->m_row;
    // Either row is the node's present place: After on the sibling at oldRow-1 gives oldRow, and
    // Before on the sibling at oldRow+1 gives oldRow+1. Both report success with no change.
    if (oldParent == newParent && (row == oldRow || row == oldRow + 1))
        return true; // already there
    // Evaluated before the insert, as in attach, or it would always be false.
    const bool becameParent = newParent != m_root && !newParent->hasChildren();
    // Qt's beginMoveRows returns false for moves it cannot express; nothing has been changed at
    // that point.
    if (!beginMoveRows(indexFromNode(oldParent), oldRow, oldRow, indexFromNode(newParent), row))
        return false;
    oldParent->m_children.erase(oldParent->m_children.begin() + oldRow);
    // The destination row was counted with the node still in the list; e.g. moving row 1 After row
    // 3 gives row 4, which is 3 once row 1 is erased.
    if (oldParent == newParent && row > oldRow)
        --row;
    newParent->m_children.insert(newParent->m_children.begin() + row, node);
    node->m_parent = newParent;
    // Whole lists are renumbered because both the erase and the insert shift rows in them.
    renumber(oldParent, 0);
    if (newParent != oldParent)
        renumber(newParent, 0);
    endMoveRows();
    if (oldParent != m_root && !oldParent->hasChildren())
        emitStructureImageChanged(oldParent);
    if (becameParent)
        emitStructureImageChanged(newParent);
    return true;
}

void DocumentModel::unregisterSubtree(TreeNode *node)
{
    // An explicit stack instead of recursion, so a very deep chain of nodes cannot exhaust the
    // call stack.
    std::vector<TreeNode *> stack {node};
    while (!stack.empty()) {
        TreeNode *n = stack.back();
        stack.pop_back();
        m_byId.remove(n->m_data.id);
        stack.insert(stack.end(), n->m_children.begin(), n->m_children.end());
    }
}

void DocumentModel::registerSubtree(TreeNode *node)
{
    std::vector<TreeNode *> stack {node};
    while (!stack.empty()) {
        TreeNode *n = stack.back();
        stack.pop_back();
        // Records not yet initialised have no id assigned, so they are skipped.
        if (n->m_data.initialized)
            m_byId.insert(n->m_data.id, n);
        stack.insert(stack.end(), n->m_children.begin(), n->m_children.end());
    }
}

void DocumentModel::deleteNode(TreeNode *node)
{
    if (!node || node == m_root || !node->m_parent)
        return;
    // Ids are removed while the subtree is still alive, because deleting the detached node frees
    // its whole subtree.
    unregisterSubtree(node);
    delete detach(node);
    setTreeModified(true);
    emit nodesFreed();
}

void DocumentModel::deleteSelected()
{
    // Deleting a node frees its subtree, so a selected descendant of a selected node is
    // gone before its own turn; collect only the outermost selected nodes.
    const QList<TreeNode *> selected = selectedNodes();
    QList<TreeNode *> outermost;
    for (TreeNode *n : selected) {
        bool covered = false;
        // Walks every ancestor, so a node is dropped even when only a grandparent or higher is
        // selected.
        for (TreeNode *p = n->parent(); p && !covered; p = p->parent())
            covered = selected.contains(p);
        if (!covered)
            outermost.append(n);
    }
    if (outermost.isEmpty())
        return;
    // Nodes are handled by pointer rather than by row, so the renumbering done by each detach does
    // not disturb the later entries.
    for (TreeNode *n : outermost) {
        unregisterSubtree(n);
        delete detach(n);
    }
    setTreeModified(true);
    emit nodesFreed();
}

void DocumentModel::clear()
{
    // An empty tree is left alone, so no reset or signals are emitted for it.
    if (!m_root->hasChildren())
        return;
    beginResetModel();
    delete m_root;
    // The new root gets the same expanded flag as in the constructor. m_nextId is kept;
    // resetNextId is a separate step.
    m_root = createNode();
    m_root->m_expanded = true;
    m_byId.clear();
    endResetModel();
    emit nodesFreed();
    emit focusChanged(nullptr);
}

// --- order ---------------------------------------------------------------------------

TreeNode *DocumentModel::firstNode() const
{
    return m_root->firstChild();
}

TreeNode *DocumentModel::nextNode(const TreeNode *node) const
{
    if (!node)
        return nullptr;
    // A node's first child comes next; otherwise the walk climbs to the nearest ancestor that has
    // a next sibling. After the last node it reaches the root and returns nullptr.
    if (node->hasChildren())
        return node->firstChild();
    for (const TreeNode *n = node; n && n != m_root; n = n->m_parent) {
        if (TreeNode *s = n->nextSibling())
            return s;
    }
    return nullptr;
}

QList<TreeNode *> DocumentModel::documentOrder() const
{
    QList<TreeNode *> order;
    // nodeCount counts initialised nodes in the id hash, so this is only a size hint for the list.
    order.reserve(nodeCount());
    for (TreeNode *n = firstNode(); n; n = nextNode(n))
        order.append(n);
    return order;
}

TreeNode *DocumentModel::topLevelNode(int row) const
{
    return m_root->child(row);
}

int DocumentModel::topLevelCount() const
{
    return m_root->childCount();
}

int DocumentModel::documentPosition(const TreeNode *node) const
{
    // A linear walk from the first node: 1 for the first top-level node, and the node's count in
    // document order otherwise.
    int position = 0;
    for (const TreeNode *n = firstNode(); n; n = nextNode(n)) {
        ++position;
        if (n == node)
            return position;
    }
    return 0;
}

// --- expanded state ------------------------------------------------------------------

void DocumentModel::setExpanded(TreeNode *node, bool expanded)
{
    // Unchanged states and the root are ignored, so no signals are emitted for them.
    if (!node || node == m_root || node->m_expanded == expanded)
        return;
    node->m_expanded = expanded;
    emit expandedChanged(node, expanded);
    emitStructureImageChanged(node);
    if (!expanded) {
        // The selection is cleared first; setFocusedNode uses NoUpdate, so the collapsed node ends
        // up as the only one both focused and selected.
        clearSelection();
        setFocusedNode(node);
        selectNode(node);
    }
}

void DocumentModel::expandAll(TreeNode *node)
{
    if (!node)
        return;
    std::vector<TreeNode *> stack {node};
    while (!stack.empty()) {
        TreeNode *n = stack.back();
        stack.pop_back();
        // Only nodes with children are expanded. Leaves keep their flag, as setExpanded would
        // otherwise emit for them.
        if (n->hasChildren())
            setExpanded(n, true);
        stack.insert(stack.end(), n->m_children.begin(), n->m_children.end());
    }
}

// --- focus and selection -------------------------------------------------------------

TreeNode *DocumentModel::focusedNode() const
{
    return nodeFromIndex(m_selection->currentIndex());
}

void DocumentModel::setFocusedNode(TreeNode *node)
{
    // NoUpdate moves the current index without changing the selection.
    m_selection->setCurrentIndex(indexFromNode(node), QItemSelectionModel::NoUpdate);
}

void DocumentModel::onCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Both the old and the new node have their bold font and FocusedRole refreshed before
    // listeners learn of the new focus.
    if (previous.isValid())
        emit dataChanged(previous, previous, {Qt::FontRole, FocusedRole});
    if (current.isValid())
        emit dataChanged(current, current, {Qt::FontRole, FocusedRole});
    emit focusChanged(nodeFromIndex(current));
}

void DocumentModel::selectNode(TreeNode *node)
{
    if (node)
        m_selection->select(indexFromNode(node), QItemSelectionModel::Select);
}

void DocumentModel::selectOnly(TreeNode *node)
{
    if (node)
        m_selection->select(indexFromNode(node), QItemSelectionModel::ClearAndSelect);
    else
        m_selection->clearSelection();
}

void DocumentModel::clearSelection()
{
    m_selection->clearSelection();
}

QList<TreeNode *> DocumentModel::selectedNodes() const
{
    std::vector<std::pair<std::vector<int>, TreeNode *>> keyed;
    // selectedIndexes comes in the selection model's own order; each node is keyed by its path so
    // the sort below gives document order.
    for (const QModelIndex &i : m_selection->selectedIndexes()) {
        if (TreeNode *n = nodeFromIndex(i))
            keyed.emplace_back(pathOf(n), n);
    }
    std::sort(
        keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<TreeNode *> nodes;
    nodes.reserve(qsizetype(keyed.size()));
    for (const auto &k : keyed)
        nodes.append(k.second);
    return nodes;
}

int DocumentModel::selectedCount() const
{
    // One index per selected node, since the model has a single column.
    return int(m_selection->selectedIndexes().size());
}

bool DocumentModel::isSelected(const TreeNode *node) const
{
    return node && m_selection->isSelected(indexFromNode(node));
}

// --- sorting -------------------------------------------------------------------------

int DocumentModel::compareCaptions(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    // Bytes following a CP932 lead byte may fall within a-z, so they are compared unfolded; e.g. a
    // trail byte 0x61 does not match 0x41.
    bool trail = false; // the byte is the second half of a double-byte character
    for (qsizetype i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        const unsigned char fa = trail ? ca : foldAsciiLower(ca);
        const unsigned char fb = trail ? cb : foldAsciiLower(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        // The lead test uses the raw byte. At this point the folded bytes are equal, and folding
        // never changes a byte above 0x7F, so both sides agree.
        trail = !trail && cp932::isLeadByte(ca);
    }
    if (a.size() == b.size())
        return 0;
    // Equal up to the shorter length: the shorter sorts first, e.g. "AB" before "ABC".
    return a.size() < b.size() ? -1 : 1;
}

void DocumentModel::sortChildren(TreeNode *parent, bool descending, bool recursive)
{
    std::vector<TreeNode *> pending {parent ? parent : m_root};
    while (!pending.empty()) {
        TreeNode *p = pending.back();
        pending.pop_back();
        // Lists of zero or one child cannot change order.
        if (p->childCount() > 1) {
            std::vector<TreeNode *> sorted = p->m_children;
            // stable_sort keeps equal captions in their current order in both directions, since
            // the descending test also uses only a strict comparison.
            std::stable_sort(sorted.begin(), sorted.end(), [descending](TreeNode *x, TreeNode *y) {
                const int c = compareCaptions(x->m_data.caption, y->m_data.caption);
                return descending ? c > 0 : c < 0;
            });
            // When the order is unchanged, no layout signals are emitted and the modified flag is
            // not touched.
            if (sorted != p->m_children) {
                emit layoutAboutToBeChanged({indexFromNode(p)});
                // Persistent indices are captured as nodes before the rows change, then rebuilt
                // from each node's new row, so views keep their place.
                const QModelIndexList before = persistentIndexList();
                std::vector<TreeNode *> nodesBefore;
                nodesBefore.reserve(size_t(before.size()));
                for (const QModelIndex &i : before)
                    nodesBefore.push_back(nodeFromIndex(i));
                p->m_children = sorted;
                renumber(p, 0);
                QModelIndexList after;
                after.reserve(before.size());
                for (TreeNode *n : nodesBefore)
                    after.append(indexFromNode(n));
                changePersistentIndexList(before, after);
                emit layoutChanged({indexFromNode(p)});
                setTreeModified(true);
            }
        }
        if (recursive) {
            // Children are pushed in reverse, so the stack pops them first to last.
            for (auto it = p->m_children.rbegin(); it != p->m_children.rend(); ++it) {
                if ((*it)->hasChildren())
                    pending.push_back(*it);
            }
        }
    }
}

// --- records -------------------------------------------------------------------------

void DocumentModel::initializeNode(TreeNode *node)
{
    TNodeData &d = node->m_data;
    // Runs once per record; a record already initialised, such as one a reader has filled, keeps
    // its data.
    if (d.initialized)
        return;
    d.caption = QByteArray(DefaultCaption);
    d.imageIndex = -1;
    d.selStart = 0;
    d.selLength = 0;
    d.content.clear();
    // Ids increase by one per record and are not given out again unless resetNextId starts them
    // over.
    d.id = m_nextId++;
    d.initialized = true;
    m_byId.insert(d.id, node);
    setTreeModified(true);
}

bool DocumentModel::setCaption(TreeNode *node, const QString &text)
{
    if (!node)
        return false;
    // A caption is one line of the document file: anything from the first line break on
    // would turn into markup or page lines, so it is cut there (a lone CR or LF too, and
    // a NUL, at which a reader of the file would stop).
    qsizetype end = text.size();
    // The text is cut at the first CR, LF or NUL; e.g. "ab\ncd" keeps only "ab".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0) {
            end = i;
            break;
        }
    }
    bool ok = true;
    const QByteArray bytes = cp932::fromUnicode(QStringView(text).left(end), &ok);
    if (!ok)
        return false;
    setCaptionBytes(node, bytes);
    return true;
}

void DocumentModel::setCaptionBytes(TreeNode *node, const QByteArray &caption)
{
    // An unchanged caption neither marks the tree nor notifies views.
    if (!node || node->m_data.caption == caption)
        return;
    node->m_data.caption = caption;
    setTreeModified(true);
    nodeChanged(node);
}

QString DocumentModel::caption(const TreeNode *node) const
{
    return node ? cp932::toUnicode(node->data().caption) : QString();
}

void DocumentModel::setImageIndex(TreeNode *node, int imageIndex)
{
    if (!node)
        return;
    // Values outside -1..7 become -1; e.g. 8 gives no image.
    if (imageIndex < -1 || imageIndex >= UserImageCount)
        imageIndex = -1;
    if (node->m_data.imageIndex == imageIndex)
        return;
    node->m_data.imageIndex = imageIndex;
    setTreeModified(true);
    nodeChanged(node);
}

void DocumentModel::nodeChanged(TreeNode *node)
{
    const QModelIndex i = indexFromNode(node);
    // The root, or a null node, gives an invalid index and no signal.
    if (i.isValid())
        emit dataChanged(i, i);
}

void DocumentModel::setTreeModified(bool modified)
{
    // The signal is emitted only when the flag actually flips.
    if (m_treeModified == modified)
        return;
    m_treeModified = modified;
    emit treeModifiedChanged(modified);
}

} // namespace kelp
