#pragma once
// Adapters between one setting of the table and the form control that edits it:
// a drop-down list, a check box, a number edit with spin buttons, or a text edit.
// Each shows the stored value in Load() and hands a user's change to its binder.

#include <QObject>

#include "settings/setting_info.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace torvak {

class CSettingBinder;
class CSpanEdit;
class CSpinButtons;

class CSettingControl : public QObject {
    Q_OBJECT
public:
    CSettingControl(CSettingBinder& binder, SettingInfo info, QWidget* widget);

    const SettingInfo& Info() const { return m_info; }
    QWidget* Widget() const { return m_widget; }
    /// Shows the value stored in the binder's image.
    virtual void Load() = 0;

protected:
    CSettingBinder& m_binder;
    SettingInfo m_info;
    QWidget* m_widget;
};

/// A drop-down list: the item index is stored when the user picks an item.
class CListControl : public CSettingControl {
    Q_OBJECT
public:
    CListControl(CSettingBinder& binder, SettingInfo info, QComboBox* list);
    void Load() override;
    /// A user's choice of item `index`.
    void Choose(int index);

private:
    QComboBox* m_list;
};

/// A check box on one bit.
class CCheckControl : public CSettingControl {
    Q_OBJECT
public:
    CCheckControl(CSettingBinder& binder, SettingInfo info, QCheckBox* box);
    void Load() override;
    void Toggle(bool checked);

private:
    QCheckBox* m_box;
};

/// A number in the shown unit: a span edit, checked when left, stepped by its spin buttons
/// (or the Up and Down keys).
class CNumberControl : public CSettingControl {
    Q_OBJECT
public:
    CNumberControl(CSettingBinder& binder, SettingInfo info, CSpanEdit* edit, CSpinButtons* spin);
    void Load() override;
    /// The edit was left: its text normalised, then stored.
    void Leave();
    /// One spin step up (+1) or down (-1), then stored.
    void Spin(int direction);
    CSpinButtons* SpinButtons() const { return m_spin; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Store(int value);

    CSpanEdit* m_edit;
    CSpinButtons* m_spin;
};

/// A text field, stored when the edit is left.
class CTextControl : public CSettingControl {
    Q_OBJECT
public:
    CTextControl(CSettingBinder& binder, SettingInfo info, QLineEdit* edit);
    void Load() override;
    void Leave();

private:
    QLineEdit* m_edit;
};

} // namespace torvak
