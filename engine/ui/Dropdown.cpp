/*
 * Shows the chosen option in a caption and, on a click, builds a temporary list of rows under the
 * top-level node. show() first lays a transparent blocker over the canvas and then the list over
 * that. A row's click goes through choose(), which sets the value and closes the list, while a
 * click on the blocker only closes it. hide() destroys both nodes and also runs when the control
 * is disabled or destroyed.
 */
#include "engine/ui/Dropdown.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

namespace {

// Searches depth first in child order; includeSelf matters for the first node only, since the
// recursion passes true.
template<typename T>
T* findBelow(Node& node, bool includeSelf)
{
    if (includeSelf)
        if (auto* t = node.getComponent<T>())
            return t;
    for (auto& child : node.children())
        if (auto* t = findBelow<T>(*child, true))
            return t;
    return nullptr;
}

// The node the list goes under: the top-level node (a child of the scene root) that holds the
// drop-down, so the list is drawn over the rest of it and goes away with it.
Node& listHost(Node& node)
{
    Node* n = &node;
    while (n->parent() && n->parent()->parent())
        n = n->parent();
    return n->parent() ? *n : node;
}

} // namespace

void Dropdown::setOptions(std::vector<DropdownOption> options)
{
    options_ = std::move(options);
    // The upper bound never drops below 0, so an empty list gives 0; with value 5 and three
    // options the value becomes 2. No onValueChanged is raised here.
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& texts)
{
    for (auto& t : texts)
        options_.push_back(DropdownOption { t, std::nullopt });
    refreshShownValue();
}

void Dropdown::clearOptions()
{
    options_.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::setValue(int value, Notify notify)
{
    value = std::clamp(value, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    if (value == value_)
        return;
    value_ = value;
    refreshShownValue();
    if (notify == Notify::Yes)
        onValueChanged(value_);
}

void Dropdown::setCaptionText(Text* text)
{
    caption_ = text;
    refreshShownValue();
}

void Dropdown::setCaptionImage(Image* image)
{
    captionImage_ = image;
    refreshShownValue();
}

void Dropdown::refreshShownValue()
{
    // With no options value_ is not below the size, so chosen is null and the caption is blanked.
    const DropdownOption* chosen = value_ < static_cast<int>(options_.size()) ? &options_[static_cast<std::size_t>(value_)] : nullptr;
    if (Text* t = caption_.get())
        t->setText(chosen ? chosen->text : std::string {});
    if (Image* i = captionImage_.get()) {
        i->setSprite(chosen ? chosen->image : std::nullopt);
        i->setEnabled(chosen && chosen->image);
    }
}

void Dropdown::onPointerClick(const PointerEvent&)
{
    if (!interactable() || !isActiveAndEnabled())
        return;
    if (isExpanded())
        hide();
    else
        show();
}

void Dropdown::onDisable()
{
    Selectable::onDisable();
    // The list hangs under the top-level node, so it could stay open when only this control is
    // disabled.
    hide();
}

void Dropdown::onDestroy()
{
    hide();
}

void Dropdown::hide()
{
    if (Node* list = list_.get())
        list->destroy();
    if (Node* blocker = blocker_.get())
        blocker->destroy();
    // Cleared at once, so isExpanded() is false right after this call and a second hide() does
    // nothing.
    list_.reset();
    blocker_.reset();
}

void Dropdown::choose(int index)
{
    // Handlers of onValueChanged run while the list is still open; picking the current option
    // raises nothing but still closes the list.
    setValue(index);
    hide();
}

Node& Dropdown::buildItem(Node& parent, int index)
{
    const DropdownOption& option = options_[static_cast<std::size_t>(index)];
    Node* item = nullptr;
    if (listStyle.itemTemplate)
        item = instantiate(listStyle.itemTemplate, parent);
    if (!item) {
        item = &parent.createChild("Item");
        auto& background = item->addComponent<Image>();
        background.setColor(index == value_ ? listStyle.selectedItem : listStyle.item);
        Node& label = item->createChild("Label");
        label.addComponent<Anchor>().offsetMin = { 24, 0 };
        auto& text = label.addComponent<Text>();
        text.setFamily(listStyle.family);
        text.setFontSize(listStyle.fontSize);
        text.setColor(listStyle.text);
        text.setAlignment(TextAnchor::MiddleLeft);
        text.setHorizontalOverflow(HorizontalOverflow::Overflow);
    }
    item->setName("Item " + std::to_string(index) + ": " + option.text);
    item->setActive(true);
    if (Text* text = findBelow<Text>(*item, true))
        text->setText(option.text);
    // The row itself is left out of the search, so its background is not taken for the option's
    // picture.
    if (Image* image = findBelow<Image>(*item, false)) {
        image->setSprite(option.image);
        image->node().setActive(option.image.has_value());
    }
    item->addComponent<LayoutElement>().preferredHeight = listStyle.itemHeight;
    Button* button = item->getComponent<Button>();
    if (!button)
        button = &item->addComponent<Button>();
    // The Ref is tested at click time, so a row that outlives the drop-down does nothing.
    Ref<Dropdown> self(this);
    button->onClick.subscribe([self, index] {
        if (self)
            self->choose(index);
    });
    return *item;
}

void Dropdown::show()
{
    if (isExpanded() || options_.empty() || !inScene())
        return;
    Node& host = listHost(node());

    // A transparent cover over the whole canvas: a press outside the list closes it.
    Node& blocker = host.createChild("Blocker");
    blocker.setSize(Canvas::referenceSize());
    blocker.setWorldPosition({ 0, 0, 0 });
    blocker.addComponent<Image>().setColor(Color::clear());
    Ref<Dropdown> self(this);
    blocker.addComponent<Button>().onClick.subscribe([self] {
        if (self)
            self->hide();
    });
    blocker_ = &blocker;

    int count = static_cast<int>(options_.size());
    int visible = std::clamp(listStyle.maxVisibleItems, 1, count);
    // The list is a child of host, so the control's width is converted to host units: 300 wide at
    // scale 2 under a host at scale 1.5 gives 400.
    float width = node().size().x * node().lossyScale().x / std::max(host.lossyScale().x, 0.0001f);
    float height = visible * listStyle.itemHeight;

    Node& list = host.createChild("Dropdown List");
    list.setSize({ width, height });
    list.addComponent<Image>().setColor(listStyle.background);
    list.addComponent<RectMask>();
    // Below the control, or above it when there is no room below on the canvas.
    Rect own = nodeRect(node());
    Vec3 bottom = node().localToWorldPoint({ own.center().x, own.y, 0 });
    Vec3 top = node().localToWorldPoint({ own.center().x, own.yMax(), 0 });
    // Six rows of 80 need 480: from a bottom edge at y = -100 they would reach -580, past the
    // canvas edge at -540, so the list opens upward.
    bool below = bottom.y - height >= Canvas::bounds().y;
    list.setPivot({ 0.5f, below ? 1.0f : 0.0f });
    list.setWorldPosition(below ? bottom : top);

    Node& content = list.createChild("Content");
    content.setPivot({ 0.5f, 1 });
    content.setSize({ width, height });
    // Local positions count from the list's pivot. A list that opens upward has its pivot at the
    // bottom, so the content's top is lifted by the full height.
    content.setLocalPosition({ 0, height * (below ? 0.0f : 1.0f), 0 });
    auto& layout = content.addComponent<VerticalLayoutGroup>();
    layout.controlChildWidth = true;
    layout.controlChildHeight = true;
    layout.childForceExpandWidth = true;
    // Grows the content to hold all its rows while the list keeps the visible height; the mask
    // cuts off the rest and scrolling reaches it.
    content.addComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < count; ++i)
        buildItem(content, i);
    if (count > visible) {
        auto& scroll = list.addComponent<ScrollList>();
        scroll.setContent(&content);
        scroll.movementType = MovementType::Clamped;
    }
    list_ = &list;
}

} // namespace engine
