#pragma once

#include "framework/screens/ZZI080.h"

class QLineEdit;
class TPopupBtn;

// OAI015 견적 등록: the three competing quotations of one purchase request,
// opened modally from the request screen. The request's lines take the unit
// prices of vendors A, B and C; the header holds the delivery and payment
// terms and the vendors' names (vendor A also by code). Saved through
// PR_OAI015_01: one call per changed line, then one for the terms, in one
// transaction.
class TfrmOAI015 : public TfrmZZI080 {
    Q_OBJECT

public:
    explicit TfrmOAI015(const QString& purcNo, QWidget* parent = nullptr);

    // Shows the dialog for the request over `parent` and returns once it
    // has been closed.
    static void Execute(const QString& purcNo, QWidget* parent);

    const QString& PurcNo() const { return m_purcNo; }

    QLineEdit* edt_deli_date;
    QLineEdit* edt_deli_con;
    QLineEdit* edt_pay_con;
    QLineEdit* edt_a_esti_name;
    QLineEdit* edt_a_esti_CODE;
    TPopupBtn* pbtnC_CODE_S;
    QLineEdit* edt_b_esti_name;
    QLineEdit* edt_c_esti_name;

signals:
    void closed();

protected:
    void DoCancel() override;
    void DoSave() override;
    void SaveChangeLog() override;
    bool HasChanges() const override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void load();
    QVariantHash terms() const;
    void leaveVendorA();

    QString m_purcNo;
    QVariantHash m_loadedTerms; // the header as read
    QVariantHash m_key;         // the request's key as procedure inputs
    bool m_loaded = false;
};
