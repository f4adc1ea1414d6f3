#pragma once

#include <QSpinBox>
#include <QValidator>

class BSpinBoxBase;

// Checks the text of a BSpinBoxBase: prefix and suffix stripped, an integer
// within the box's range (below the minimum counts as incomplete).
class BSpinBoxBaseValidator : public QValidator
{
    Q_OBJECT
public:
    explicit BSpinBoxBaseValidator(BSpinBoxBase *box);
    State validate(QString &text, int &pos) const override;

private:
    BSpinBoxBase *m_box;
};

// A spin box with prefix and suffix whose text is checked by
// BSpinBoxBaseValidator. It also reports its value as text.
class BSpinBoxBase : public QSpinBox
{
    Q_OBJECT
public:
    explicit BSpinBoxBase(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &pos) const override;
    // The text without prefix and suffix, trimmed.
    QString cleanValueText(const QString &text) const;

public slots:
    // Sets the value without reporting it as the administrator's change.
    void _setValue(int value);

protected:
    // A spin box puts its last good value back without a word when it loses
    // the focus with a text it does not accept, and when it is hidden or
    // shown again (another tab chosen and back); this one keeps the text, so
    // that Apply refuses it and says why.
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Runs an event of the spin box and puts back a text it did not accept.
    template<class Step>
    void keepingRejectedText(Step step);

signals:
    void valueChanged(const QString &text);

private:
    BSpinBoxBaseValidator *m_validator;
};

class BSpinBox : public BSpinBoxBase
{
    Q_OBJECT
public:
    explicit BSpinBox(QWidget *parent = nullptr);
};

namespace bspinbox {

// Before a form stores anything: the first enabled number field of form that
// holds a text it does not accept is shown (its tab chosen) and focused, and
// the administrator is told the range. False when there was one.
bool acceptsTypedValues(QWidget *form);

} // namespace bspinbox
