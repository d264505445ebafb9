#include "ui/main_window/form1.h"
#include "ui/stand_alone.h"
#include "ui_form1.h"

#include "colour/numbers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <cmath>
#include <optional>

namespace korvell {

namespace {

std::optional<double> StrictFieldNumber(const QLineEdit* field) {
    return StrictNumber(field->text().toStdString());
}

// The leading number of a field as a bar value. Numbers outside 0-255 (a leading minus, more
// than 16 bits) are limited to the bar's range instead of failing.
int BarValueOf(double number) {
    if (std::isnan(number)) {
        return 0;
    }
    const std::optional<std::int16_t> n = NearestInt16(number);
    if (!n) {
        return number > 0 ? 255 : 0;
    }
    return std::clamp<int>(*n, 0, 255);
}

bool AboveChannelRange(double number) {
    if (std::isnan(number)) {
        return false;
    }
    const std::optional<std::int16_t> n = NearestInt16(number);
    return n ? *n > 255 : number > 0;
}

// Decimal text of a number read from a field ("0" for zero, no fraction when whole).
QString DecimalText(double number) {
    if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e15) {
        return QString::number(static_cast<long long>(number));
    }
    return QString::number(number, 'g', 15);
}

// A key that produces a character, Backspace and Enter included.
// A key that produces a character (Backspace and Enter included). Tab and Shift+Tab move the focus
// and are no characters, though Qt reports Tab with the text "\t".
bool IsCharacterKey(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        return false;
    }
    const QString text = key->text();
    return !text.isEmpty() && text != QChar(0x7F);
}

} // namespace

void Form1::ConnectEntryFields() {
    for (int i = 0; i < 3; ++i) {
        connect(txtrgb[i], &QLineEdit::textChanged, this, [this, i] { OnRgbFieldChanged(i); });
    }
    for (int i = 0; i < 5; ++i) {
        connect(txtHex[i], &QLineEdit::textChanged, this, [this, i] { OnHexFieldChanged(i); });
    }
    for (QLineEdit* field : {ui->txt_C, ui->txt_M, ui->txt_Y, ui->txt_K}) {
        field->installEventFilter(this);
    }
}

void Form1::OnRgbFieldChanged(int index) {
    if (m_rgbWritesInRefresh > 0) {
        return; // the refresh writes what the bars hold
    }
    StandAlone([&] {
        const double typed = LeadingNumber(txtrgb[index]->text().toStdString());
        if (AboveChannelRange(typed)) {
            txtrgb[index]->setText(QStringLiteral("255")); // handled completely in its own run
        }
        const std::array<QScrollBar*, 3> bars{ui->hsbred, ui->hsbgreen, ui->hsbblue};
        for (int i = 0; i < 3; ++i) {
            bars[i]->setValue(BarValueOf(LeadingNumber(txtrgb[i]->text().toStdString())));
        }
    });
}

void Form1::OnHexFieldChanged(int index) {
    if (index > 2) {
        return;
    }
    StandAlone([&] {
        const QString hex = QStringLiteral("&H") + txtHex[index]->text();
        txtrgb[index]->setText(DecimalText(LeadingNumber(hex.toStdString())));
    });
}

void Form1::CMYKtoRGB() {
    const RgbTriple rgb =
        CmykPercentagesToRgb(StrictFieldNumber(ui->txt_C), StrictFieldNumber(ui->txt_M),
                             StrictFieldNumber(ui->txt_Y), StrictFieldNumber(ui->txt_K));
    txtrgb[0]->setText(QString::number(rgb.red));
    txtrgb[1]->setText(QString::number(rgb.green));
    txtrgb[2]->setText(QString::number(rgb.blue));
}

bool Form1::CmykFieldIsBeingEdited() const {
    return ui->Text4->text() != QLatin1String("0");
}

void Form1::SetCmykFieldEditing(bool editing) {
    ui->Text4->setText(editing ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Form1::FilterCmykEvent(QLineEdit*, QEvent* event) {
    StandAlone([&] {
        switch (event->type()) {
        case QEvent::FocusIn:
            SetCmykFieldEditing(true);
            break;
        case QEvent::FocusOut:
            SetCmykFieldEditing(false);
            break;
        case QEvent::KeyPress:
            if (IsCharacterKey(static_cast<QKeyEvent*>(event))) {
                // The texts as they stand before this key: the key takes effect afterwards.
                CMYKtoRGB();
                SetCmykFieldEditing(true);
            }
            break;
        default:
            break;
        }
    });
    return false; // the field handles the event as usual
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    for (QLineEdit* field : {ui->txt_C, ui->txt_M, ui->txt_Y, ui->txt_K}) {
        if (watched == field) {
            return FilterCmykEvent(field, event);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korvell
