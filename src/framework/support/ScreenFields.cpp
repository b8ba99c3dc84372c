/*
 * Creates the plain controls of the entry screens, each parented to the given widget and named
 * through objectName. A size of zero or less leaves Qt's default length and width untouched.
 */
#include "framework/support/ScreenFields.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* NewEdit(QWidget* parent, const QString& name, int maxLength, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

QLineEdit* NewDisplay(QWidget* parent, const QString& name, int width)
{
    // A display reuses NewEdit with no length limit and only the requested width.
    QLineEdit* e = NewEdit(parent, name, 0, width);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette pal = e->palette();
    // The base colour is taken from the button role so a display stands apart from editable
    // fields.
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    e->setPalette(pal);
    return e;
}

QVBoxLayout* NewRootLayout(QWidget* form)
{
    // Constructing the layout with form installs it as the form's own layout.
    auto* root = new QVBoxLayout(form);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    return root;
}

QFrame* NewPanel(QWidget* parent, const QString& name, int height)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    if (height > 0)
        panel->setFixedHeight(height);
    return panel;
}
