#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QWidget;
class TClientDataSet;

// Data-bound edits (`dbe`): widgets that show fields of a data set's current
// record and write what is typed back into them.
//
//   auto* map = new TDataMapper(cdsOA010MS, this);
//   map->bind(dbeCHAR_NAME, "CHAR_NAME");                  // QLineEdit, QPlainTextEdit, ...
//   map->bindCheckBox(chkEMER_CHK, "EMER_CHK");            // checked "Y", unchecked "N"
//   map->bindCheckBox(chkUSE, "USE_YN", "1", "0");
//   map->bindComboBox(cboAPPR_GUBUN, "APPR_GUBUN");        // last character of the entry text
//   map->bindComboBox(cboKIND, "KIND", TDataMapper::ItemData);
//   map->bindRadioGroup("TAX_GUBUN", {{rdoTAX_GUBUN1, "1"}, {rdoTAX_GUBUN2, "2"}});
//   map->bind(medPLAN_DATE, "PLAN_DATE");                  // TDateEdit: "yyyy-mm-dd" or NULL
//   map->bind(edtSTRG_CODE, "STRG_CODE", {},               // converters: field -> widget, back
//             [](const QVariant& v) { return v.toString().trimmed().toUpper(); });
//
// Every widget shows its field whenever the current record changes or its
// values change (NULL shows as an empty text, an unchecked box, no combo
// selection). Changes of a widget - typed, or set by code such as a lookup -
// are written to the field at once while the data set is in dsEdit or
// dsInsert, and ignored in dsBrowse (the next record shown replaces them).
// Check boxes, combo boxes and date edits (TDateEdit: the field holds
// "yyyy-mm-dd", in month mode "YYYYMM", NULL while nothing is typed) are
// handled as such; any other
// widget through its user property (the one marked USER): the text of a
// QLineEdit or QPlainTextEdit, the value of a TwNumEdit. A NULL field
// empties a line edit (a TwNumEdit too).
class TDataMapper : public QObject {
    Q_OBJECT

public:
    using Convert = std::function<QVariant(const QVariant&)>;

    // How a combo box stores its choice: the last character of the entry's
    // text, trimmed (entries are labels padded to 100 characters followed by
    // a one-character code), or the entry's item data.
    enum ComboCode { LastChar, ItemData };

    explicit TDataMapper(TClientDataSet* dataSet, QObject* parent = nullptr);

    TClientDataSet* dataSet() const { return m_ds; }

    // toWidget turns the field value into the widget's value, toField the
    // other way; both optional.
    void bind(QWidget* widget, const QString& field, Convert toWidget = {}, Convert toField = {});
    void bindCheckBox(QCheckBox* box, const QString& field, const QVariant& checked = QStringLiteral("Y"),
                      const QVariant& unchecked = QStringLiteral("N"));
    void bindComboBox(QComboBox* box, const QString& field, ComboCode code = LastChar);
    // Radio buttons that choose one code of a field between them: the button
    // of the field's code is checked, all are off when no code matches (NULL
    // too); checking a button writes its code, and with none checked the
    // field keeps its value. The buttons become one exclusive group.
    void bindRadioGroup(const QString& field, const QList<QPair<QAbstractButton*, QVariant>>& buttons);
    void unbind(QWidget* widget);

    // Shows the current record again in every bound widget.
    void refresh();
    // Writes every bound widget into its field (only in dsEdit and dsInsert).
    void submit();

private:
    enum class Kind { Property, CheckBox, ComboBox, DateEdit, Radio };
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        Kind kind = Kind::Property;
        QByteArray property;
        Convert toWidget;
        Convert toField;
        QVariant checked; // also the code of a radio button
        QVariant unchecked;
        QPointer<QButtonGroup> group;
        ComboCode code = LastChar;
    };

    void add(Binding binding);
    void show(Binding& b);
    void store(const Binding& b);
    QVariant widgetValue(const Binding& b) const;
    void widgetChanged(QObject* widget);

private slots:
    void onWidgetChanged();

private:

    TClientDataSet* m_ds;
    QList<Binding> m_bindings;
    bool m_showing = false;
    bool m_storing = false;
};
