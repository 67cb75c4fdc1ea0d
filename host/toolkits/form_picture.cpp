// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// Draws a form as the user leaves it: the title, each group in a frame with
// its labelled values, the controls outside any group, then the buttons.
#include <algorithm>

#include "toolkits/panel_state.h"

namespace {

const int formWidth = 460;
const int valueLeft = 190;
const Rgb titleStrip = {70, 70, 82};
const Rgb frameDark = {90, 90, 94};
const Rgb frameLight = {170, 170, 174};
const Rgb fieldFill = {236, 236, 236};
const Rgb black = {0, 0, 0};
const Rgb white = {255, 255, 255};

struct FormLayout {
    PanelFont &font;
    int rowHeight;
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

void drawRow(Picture &picture, FormLayout &layout, const FormField &field, int y) {
    int labelWidth = layout.font.textWidth(field.label);
    layout.font.drawText(picture, field.label, valueLeft - 10 - labelWidth, y + 3, black);
    int boxHeight = layout.font.pixelHeight() + 4;
    if (field.isText()) {
        picture.fillBox(valueLeft, y + 1, 240, boxHeight, fieldFill);
        if (field.hasText) layout.font.drawText(picture, field.text, valueLeft + 4, y + 3, black);
        return;
    }
    int side = std::min(boxHeight, 14);
    picture.fillBox(valueLeft, y + 1, side, side, black);
    picture.fillBox(valueLeft + 1, y + 2, side - 2, side - 2, white);
    if (field.number > 0) picture.fillBox(valueLeft + 3, y + 4, side - 6, side - 6, black);
}

void drawFrame(Picture &picture, int top, int height) {
    picture.fillBox(8, top, formWidth - 16, 1, frameDark);
    picture.fillBox(8, top + height - 1, formWidth - 16, 1, frameLight);
    picture.fillBox(8, top, 1, height, frameDark);
    picture.fillBox(formWidth - 9, top, 1, height, frameLight);
}

int groupHeight(const FormRecord &form, const FormHintGroup &group, int rowHeight) {
    int rows = 0;
    for (std::uint32_t id : group.members) rows += fieldOf(form, id) && !fieldOf(form, id)->isButton() ? 1 : 0;
    return rows * rowHeight + 12;
}

int formHeight(const FormRecord &form, int rowHeight) {
    int height = rowHeight + 16;
    for (const FormHintGroup &group : form.hints.groups) height += groupHeight(form, group, rowHeight) + 8;
    for (const FormField &field : form.fields)
        if (!field.isButton() && !inAGroup(form, field.id)) height += rowHeight;
    return height + rowHeight + 24;
}

void drawButtons(Picture &picture, FormLayout &layout, const FormRecord &form, int y) {
    int x = 10;
    for (const FormField &field : form.fields) {
        if (!field.isButton()) continue;
        int width = layout.font.textWidth(field.label) + 24;
        picture.fillBox(x, y, width, layout.rowHeight, frameLight);
        picture.fillBox(x + 1, y + layout.rowHeight - 1, width - 1, 1, frameDark);
        picture.fillBox(x + width - 1, y + 1, 1, layout.rowHeight - 1, frameDark);
        layout.font.drawText(picture, field.label, x + 12, y + 4, black);
        x += width + 10;
    }
}

}  // namespace

void drawForm(ToolkitState &state, FormRecord &form) {
    FormLayout layout{state.textFont(), state.textFont().pixelHeight() + 10};
    Picture picture(formWidth, formHeight(form, layout.rowHeight), panelBackground);
    picture.fillBox(0, 0, formWidth, layout.rowHeight + 6, titleStrip);
    int titleWidth = layout.font.textWidth(form.hints.title);
    layout.font.drawText(picture, form.hints.title, std::max(6, (formWidth - titleWidth) / 2), 8, white);
    int y = layout.rowHeight + 16;
    for (const FormHintGroup &group : form.hints.groups) {
        int height = groupHeight(form, group, layout.rowHeight);
        drawFrame(picture, y, height);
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
    form.picture = picture;
}
