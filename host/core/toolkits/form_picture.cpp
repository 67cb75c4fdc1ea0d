// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// Draws a form as the user leaves it, as a window with the form's title:
// each group in a frame with its labelled values, the controls outside any
// group, then the form's own buttons and the host's OK and Cancel. The
// columns are as wide as the labels at the display's text height.
#include "toolkits/form_picture.h"

#include <algorithm>
#include <cstdlib>

#include "pictures/window_picture.h"
#include "toolkits/panel_drawing.h"

namespace {

const int margin = 8;        // form edge to group frame
const int labelIndent = 12;  // group frame to the widest label
const int columnGap = 10;    // label to value
const int rowGap = 10;       // text height to row height
const Rgb frameDark = {90, 90, 94};
const Rgb frameLight = {170, 170, 174};
const Rgb fieldFill = {236, 236, 236};
const Rgb black = {0, 0, 0};
const Rgb white = {255, 255, 255};

struct FormLayout {
    PanelFont &font;
    int rowHeight;
    int valueLeft;   // left edge of the values; labels end a gap before it
    int fieldWidth;  // of a text field
    int width;       // of the whole form
};

bool inAGroup(const FormRecord &form, std::uint32_t id) {
    for (const FormHintGroup &group : form.hints.groups)
        if (std::find(group.members.begin(), group.members.end(), id) != group.members.end()) return true;
    return false;
}

const FormField *fieldOf(const FormRecord &form, std::uint32_t id) {
    for (const FormField &field : form.fields)
        if (field.id == id) return &field;
    return nullptr;
}

int buttonWidth(PanelFont &font, const std::string &label) { return font.textWidth(label) + 24; }

// The buttons' row: the form's own buttons from the left, OK and Cancel at the right.
int buttonsWidth(PanelFont &font, const FormRecord &form) {
    int width = margin + buttonWidth(font, "OK") + columnGap + buttonWidth(font, "Cancel") + margin;
    for (const FormField &field : form.fields)
        if (field.isButton()) width += buttonWidth(font, field.label) + columnGap;
    return width;
}

FormLayout layOut(PanelFont &font, const FormRecord &form) {
    int widestLabel = 0;
    for (const FormField &field : form.fields)
        if (!field.isButton()) widestLabel = std::max(widestLabel, font.textWidth(field.label));
    FormLayout layout{font, font.pixelHeight() + rowGap, 0, 0, 0};
    layout.valueLeft = margin + labelIndent + widestLabel + columnGap;
    // A text field holds about 17 average characters at any text height.
    layout.fieldWidth = std::max(240, 17 * font.pixelHeight());
    layout.width = layout.valueLeft + layout.fieldWidth + labelIndent + margin;
    layout.width = std::max(layout.width, buttonsWidth(font, form));
    layout.width = std::max(layout.width, font.textWidth(form.hints.title) + 2 * 6);
    return layout;
}

// A line two pixels thick from (x0, y0) to (x1, y1).
void drawThickLine(Picture &picture, int x0, int y0, int x1, int y1, Rgb colour) {
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        int x = x0 + (steps ? (x1 - x0) * i / steps : 0);
        int y = y0 + (steps ? (y1 - y0) * i / steps : 0);
        picture.fillBox(x, y, 2, 2, colour);
    }
}

// The tick of a switch that is on, inside its box of that side at (left, top):
// down from the left, then up to the top right.
void drawTick(Picture &picture, int left, int top, int side) {
    int downX = left + side * 2 / 5, downY = top + side - 4;
    drawThickLine(picture, left + 3, top + side / 2, downX, downY, black);
    drawThickLine(picture, downX, downY, left + side - 4, top + 3, black);
}

void drawRow(Picture &picture, const FormLayout &layout, const FormField &field, int y) {
    int labelWidth = layout.font.textWidth(field.label);
    layout.font.drawText(picture, field.label, layout.valueLeft - columnGap - labelWidth, y + 3, black);
    int boxHeight = layout.font.pixelHeight() + 4;
    if (field.isText()) {
        picture.fillBox(layout.valueLeft, y + 1, layout.fieldWidth, boxHeight, fieldFill);
        Box inside{layout.valueLeft + 2, y + 1, layout.fieldWidth - 4, boxHeight};
        if (field.hasText) layout.font.drawText(picture, field.text, layout.valueLeft + 4, y + 3, black, inside);
        return;
    }
    int side = std::min(boxHeight, 14);
    int top = y + 1 + (boxHeight - side) / 2;
    picture.fillBox(layout.valueLeft, top, side, side, black);
    picture.fillBox(layout.valueLeft + 1, top + 1, side - 2, side - 2, white);
    if (field.number > 0) drawTick(picture, layout.valueLeft, top, side);
}

void drawFrame(Picture &picture, const FormLayout &layout, int top, int height) {
    int width = layout.width - 2 * margin;
    picture.fillBox(margin, top, width, 1, frameDark);
    picture.fillBox(margin, top + height - 1, width, 1, frameLight);
    picture.fillBox(margin, top, 1, height, frameDark);
    picture.fillBox(margin + width - 1, top, 1, height, frameLight);
}

int groupHeight(const FormRecord &form, const FormHintGroup &group, int rowHeight) {
    int rows = 0;
    for (std::uint32_t id : group.members) rows += fieldOf(form, id) && !fieldOf(form, id)->isButton() ? 1 : 0;
    return rows * rowHeight + 12;
}

int formHeight(const FormRecord &form, int rowHeight) {
    int height = 10;
    for (const FormHintGroup &group : form.hints.groups) height += groupHeight(form, group, rowHeight) + 8;
    for (const FormField &field : form.fields)
        if (!field.isButton() && !inAGroup(form, field.id)) height += rowHeight;
    return height + rowHeight + 24;
}

void drawButton(Picture &picture, const FormLayout &layout, const std::string &label, int x, int y) {
    int width = buttonWidth(layout.font, label);
    picture.fillBox(x, y, width, layout.rowHeight, frameLight);
    picture.fillBox(x + 1, y + layout.rowHeight - 1, width - 1, 1, frameDark);
    picture.fillBox(x + width - 1, y + 1, 1, layout.rowHeight - 1, frameDark);
    layout.font.drawText(picture, label, x + 12, y + rowGap / 2, black);
}

void drawButtons(Picture &picture, const FormLayout &layout, const FormRecord &form, int y) {
    int x = margin;
    for (const FormField &field : form.fields) {
        if (!field.isButton()) continue;
        drawButton(picture, layout, field.label, x, y);
        x += buttonWidth(layout.font, field.label) + columnGap;
    }
    int cancelLeft = layout.width - margin - buttonWidth(layout.font, "Cancel");
    drawButton(picture, layout, "Cancel", cancelLeft, y);
    drawButton(picture, layout, "OK", cancelLeft - columnGap - buttonWidth(layout.font, "OK"), y);
}

}  // namespace

void drawForm(ToolkitState &state, FormRecord &form) {
    FormLayout layout = layOut(state.textFont(), form);
    Picture picture(layout.width, formHeight(form, layout.rowHeight), panelBackground);
    int y = 10;
    for (const FormHintGroup &group : form.hints.groups) {
        int height = groupHeight(form, group, layout.rowHeight);
        drawFrame(picture, layout, y, height);
        int rowY = y + 6;
        for (std::uint32_t id : group.members) {
            const FormField *field = fieldOf(form, id);
            if (!field || field->isButton()) continue;
            drawRow(picture, layout, *field, rowY);
            rowY += layout.rowHeight;
        }
        y += height + 8;
    }
    for (const FormField &field : form.fields) {
        if (field.isButton() || inAGroup(form, field.id)) continue;
        drawRow(picture, layout, field, y);
        y += layout.rowHeight;
    }
    drawButtons(picture, layout, form, y + 8);
    form.picture = windowPicture(form.hints.title, picture, layout.font);
}
