#pragma once

#include "framework/screens/EntryScreen.h"

class QTreeWidget;

// OXI020 품목분류코드 등록: the three-level item class tree (OX030MS; major
// 1 character, middle 3, minor 5; a child's code begins with its parent's),
// the tree beside the list. Choosing a node lists the class and everything
// below it; a search lists by prefix of code and name.
class TfrmOXI020 : public TEntryScreen {
    Q_OBJECT

public:
    explicit TfrmOXI020(QWidget* parent = nullptr);

    // Draws the tree from the class view, keeping the selected class.
    void DrawTree();

protected:
    void OnNewRecord() override;
    void OnValidate() override;
    void OnAfterWrite(const QVariantHash& row, bool inserting) override;
    void OnBeforeDelete() override;
    void OnSearchValues(QVariantHash& values) override;
    void glSelect() override;
    void glEdit() override;
    void glSave() override;
    void glCancel() override;
    void glDelete() override;
    void glOnExitEvent(QWidget* sender) override;

private:
    void placeTree();
    void listNode();
    int level() const;
    // The hint of the code length for the chosen level.
    void SetLengthHint();
    // Leaving the level combo while editing limits what the code and parent
    // fields take: 대분류 1 and no parent, 중분류 3 under a parent of 1,
    // 소분류 5 under one of 3. Longer text is cut to the limit. Outside
    // editing the fields take any class code again.
    void SetLengthRules();
    void ClearLengthRules();

    QTreeWidget* m_tree;
    QString m_node; // the node the list was read for; empty after a search
};
