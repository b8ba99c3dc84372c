#pragma once

#include "framework/reports/ZZP010.h"

#include <QDateTime>

namespace db {
class Database;
}

// The resolution of one purchase request (A4 portrait), the form behind
// the viewer reports "Acts.mrd" and "Cont_Acts.mrd": the resolved amount
// and the request's number and dates beside the sign-off blocks, the
// request's header with the delivery and payment terms and the quoting
// vendors, then its lines (price: the confirmed one where there is one,
// else the expected one, in whole won) with the total.
class TResolutionLayout : public TfrmZZP010 {
    Q_OBJECT

public:
    struct Texts {
        QString formName;      // "frmOAP031"
        QString title;         // "결   의   서"
        QString itemTitle;     // title of the item column
        QString remarkCaption; // caption of the request's remark
    };
    explicit TResolutionLayout(const Texts& texts, QObject* parent = nullptr);

    // Reads the request and lays it out; an unknown number gives the empty
    // form (no lines, total 0).
    std::shared_ptr<const TPreparedReport> PrepareRequest(db::Database& db, const QString& purcNo,
                                                          const QDateTime& printTime = QDateTime::currentDateTime());

    TClientDataSet* cdsHeader;

private:
    void buildHeader(const Texts& texts);
    void buildLines(const Texts& texts);
    void setText(const QString& element, const QString& text);
};
