#pragma once

#include "framework/screens/EntryScreen.h"

class QTreeWidget;

// OXI060 창고코드 등록: the warehouse master OX060MS. The warehouses form a
// tree by their parent code; the tree beside the list lists a node and every
// warehouse below it when a node is chosen, and a new warehouse is placed
// under the chosen node.
class TfrmOXI060 : public TEntryScreen {
    Q_OBJECT

public:
    explicit TfrmOXI060(QWidget* parent = nullptr);

    // The code of the warehouse chosen in the tree, empty without one.
    QString SelectedTreeCode() const;

protected:
    void OnSearchValues(QVariantHash& values) override;
    void OnNewRecord() override;
    void OnValidate() override;
    void OnBeforeDelete() override;
    void glSelect() override;
    void glSave() override;
    void glDelete() override;

private:
    void buildTree();
    void drawTree();
    QTreeWidget* tree() const;
    void listNode(const QString& code);

    // What the list shows: the search (empty) or a tree node and its subtree.
    QString m_listNode;
};
