#pragma once

#include "framework/screens/ZZI000.h"

#include <array>

class QToolButton;

// A screen with a search panel and save and cancel buttons, switching
// between search mode (the search panel usable, the working area not) and
// edit mode (the reverse).
class TfrmZZI010 : public TfrmZZI000 {
    Q_OBJECT

public:
    explicit TfrmZZI010(const QString& formName, QWidget* parent = nullptr);

    // Enables the search panel and disables panMain's contents and the
    // button bar (but bbtClose), or the reverse.
    void SetSearchMode(bool search);
    bool InSearchMode() const { return m_searchMode; }

    QFrame* panSearch;
    QHBoxLayout* searchLayout; // search fields go before the stretch
    QPushButton* bbtSearch;
    QPushButton* bbtSave;
    QPushButton* bbtCancel;

public slots:
    virtual void bbtSearchClick();
    virtual void bbtSaveClick();
    virtual void bbtCancelClick();

protected:
    // The bodies of the three handlers, run inside Run(): descendants
    // extend them (calling the base first).
    virtual void DoSearch();
    virtual void DoSave();
    virtual void DoCancel();

    // The record navigation at the left edge of the button bar: first,
    // prior, next and last (sbtFirst … sbtLast).
    std::array<QToolButton*, 4> AddNavigationButtons();
    // A bar button placed just before Save.
    QPushButton* AddBarButtonBeforeSave(const QString& name, const QString& caption);

private:
    bool m_searchMode = true;
};
