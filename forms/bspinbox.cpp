#include "forms/bspinbox.h"

#include "forms/bmessagebox.h"
#include "forms/utnumvalidator.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>

BSpinBoxBaseValidator::BSpinBoxBaseValidator(BSpinBoxBase *box)
    : QValidator(box)
    , m_box(box)
{ }

QValidator::State BSpinBoxBaseValidator::validate(QString &text, int &pos) const
{
    QString value = m_box->cleanValueText(text);
    if (!m_box->specialValueText().isEmpty() && text == m_box->specialValueText())
        return Acceptable;
    const UtNumValidator<int> range(m_box->minimum(), m_box->maximum());
    return range.validate(value, pos);
}

BSpinBoxBase::BSpinBoxBase(QWidget *parent)
    : QSpinBox(parent)
    , m_validator(new BSpinBoxBaseValidator(this))
{
    connect(this, &QSpinBox::textChanged, this,
            [this](const QString &text) { emit valueChanged(text); });
}

QString BSpinBoxBase::cleanValueText(const QString &text) const
{
    QString value = text;
    if (!prefix().isEmpty() && value.startsWith(prefix()))
        value.remove(0, prefix().size());
    if (!suffix().isEmpty() && value.endsWith(suffix()))
        value.chop(suffix().size());
    return value.trimmed();
}

QValidator::State BSpinBoxBase::validate(QString &text, int &pos) const
{
    return m_validator->validate(text, pos);
}

template<class Step>
void BSpinBoxBase::keepingRejectedText(Step step)
{
    const QString typed = lineEdit()->text();
    const bool rejected = !hasAcceptableInput();
    step();
    if (rejected && lineEdit()->text() != typed) {
        // Put back without a change signal: the value is still the last good one.
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(typed);
    }
}

void BSpinBoxBase::focusOutEvent(QFocusEvent *event)
{
    keepingRejectedText([this, event] { QSpinBox::focusOutEvent(event); });
}

void BSpinBoxBase::hideEvent(QHideEvent *event)
{
    keepingRejectedText([this, event] { QSpinBox::hideEvent(event); });
}

void BSpinBoxBase::showEvent(QShowEvent *event)
{
    keepingRejectedText([this, event] { QSpinBox::showEvent(event); });
}

void BSpinBoxBase::_setValue(int value)
{
    const QSignalBlocker blocker(this);
    setValue(value);
}

BSpinBox::BSpinBox(QWidget *parent)
    : BSpinBoxBase(parent)
{ }

bool bspinbox::acceptsTypedValues(QWidget *form)
{
    const QList<BSpinBoxBase *> boxes = form->findChildren<BSpinBoxBase *>();
    for (BSpinBoxBase *box : boxes) {
        if (!box->isEnabled() || box->hasAcceptableInput())
            continue;
        // The page it is on comes to the front.
        for (QWidget *page = box; page && page != form; page = page->parentWidget()) {
            auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
            if (!stack)
                continue;
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(page);
            else
                stack->setCurrentWidget(page);
        }
        bmessagebox::warning(
                form,
                QCoreApplication::translate("BSpinBox", "Specify a number from %1 to %2, please.")
                        .arg(box->minimum())
                        .arg(box->maximum()));
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}
