/*
 * Builds a screen of text columns and buttons from the constructor's data and reports how it
 * ended. Open() creates the widgets and hands the overlay to the engine; OverlayFrame() then adds
 * up run time. A button press, or the elapsed time when headless, leads to Close(), which hides
 * the widgets, gives the screen back and calls Closed. The open_ and closed_ flags let an instance
 * go through this once.
 */
#include "platform/PlayServicesOverlay.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationScope.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

namespace {

constexpr double kSlack = 1e-4;        // float frame deltas
constexpr std::size_t kMaxLines = 17;  // a column's lines that fit the reference height
constexpr float kLineHeight = 28.0f;
constexpr float kColumnWidth = 560.0f;

engine::RectTransform& Place(engine::GameObject& object, engine::GameObject& parent, engine::Vector2 at,
                             engine::Vector2 size) {
    object.transform().SetParent(&parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                    engine::Vector2 at, engine::Vector2 size, float fontSize, engine::Color colour) {
    engine::GameObject& object = engine::GameObject::Create(name);
    Place(object, parent, at, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = colour;
    // A label lies over its button, so it must not catch the touch meant for the button.
    label.raycastTarget = false;
    return label;
}

}  // namespace

PlayServicesOverlay::PlayServicesOverlay(std::string rootName, std::string title, std::vector<Column> columns,
                                         std::vector<Choice> choices)
    : rootName_(std::move(rootName)),
      title_(std::move(title)),
      columns_(std::move(columns)),
      choices_(std::move(choices)) {}

// Closed is not called from here. The button listeners capture this object, so widgets that are
// still alive are handed to Destroy as well.
PlayServicesOverlay::~PlayServicesOverlay() {
    if (engine::Engine* engine = engine::Engine::TryCurrent()) {
        engine->HideOverlay(*this);
        if (root_) engine::GameObject::Destroy(*root_);
    }
}

bool PlayServicesOverlay::Open() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    // All refusals come before Build(), so a failed Open() leaves no widgets behind and can be
    // tried again, unless the overlay has already been closed.
    if (open_ || closed_ || engine == nullptr || engine->framesSuspended()) return false;
    headless_ = engine->headless();
    Build();
    engine->ShowOverlay(*this);
    open_ = true;
    return true;
}

void PlayServicesOverlay::Close(const std::string& choice) {
    if (!open_) return;
    // The flags change before any outside call, so a second Close() made from within one of them
    // returns at once and Closed runs a single time.
    open_ = false;
    closed_ = true;
    if (root_) {
        // Hidden at once: the suspended frame that closes still draws, and destroys wait for an
        // ordinary frame.
        root_->SetActive(false);
        engine::GameObject::Destroy(*root_);
    }
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->HideOverlay(*this);
    // Runs after HideOverlay, so the handler finds this overlay already off the screen.
    if (Closed) Closed(choice);
}

void PlayServicesOverlay::OverlayFrame(float runDeltaTime) {
    if (!open_) return;
    elapsed_ += runDeltaTime;
    // Summed float deltas can end a hair under a full second, which would cost one more frame;
    // with the slack 0.9999 is enough.
    if (headless_ && elapsed_ >= kHeadlessSeconds - kSlack) Close();
}

void PlayServicesOverlay::Build() {
    using engine::GameObject;
    GameObject& root = GameObject::Create(rootName_);
    GameObject::DontDestroyOnLoad(root);
    root.AddComponent<engine::Canvas>().sortOrder = kSortOrder;
    root.AddComponent<engine::CanvasScaler>();
    root.AddComponent<engine::NavigationScope>();
    root_ = engine::Ref<GameObject>(&root);

    // The game dimmed beneath; the panel takes every touch its buttons do not.
    GameObject& shade = GameObject::Create("Shade");
    // With the anchors set to opposite corners, a size of zero means no margin, so the shade
    // covers the whole root.
    auto& shadeRect = Place(shade, root, {0.0f, 0.0f}, {0.0f, 0.0f});
    shadeRect.anchorMin = {0.0f, 0.0f};
    shadeRect.anchorMax = {1.0f, 1.0f};
    shade.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.72f};

    std::size_t rows = 0;
    // The longest column sets the panel's height, counted only up to kMaxLines.
    for (const Column& column : columns_) rows = std::max(rows, std::min(column.Lines.size(), kMaxLines));
    const float columns = static_cast<float>(std::max<std::size_t>(1, columns_.size()));
    // One column would need 620, so the minimum of 640 applies; two columns give 1180. An empty
    // list is laid out as one column.
    const float panelWidth = std::max(640.0f, columns * kColumnWidth + 60.0f);
    // The added row is the heading's. Three lines give 210 + 28 × 4 = 322, and the full 17 give
    // 714.
    const float height = 210.0f + kLineHeight * static_cast<float>(rows + 1);
    GameObject& panel = GameObject::Create("Panel");
    Place(panel, root, {0.0f, 0.0f}, {panelWidth, height});
    auto& panelImage = panel.AddComponent<engine::Image>();
    panelImage.shape = engine::Image::Shape::RoundedBox;
    panelImage.cornerRadius = 22.0f;
    panelImage.color = {0.96f, 0.96f, 0.97f, 1.0f};

    const engine::Color ink{0.12f, 0.13f, 0.16f, 1.0f};
    const engine::Color body{0.27f, 0.29f, 0.34f, 1.0f};
    Label(panel, "Title", title_, {0.0f, height / 2 - 50.0f}, {panelWidth - 60.0f, 56.0f}, 38.0f, ink);
    // Centres the columns around 0: two stand at -280 and 280, three at -560, 0 and 560.
    float x = -(columns - 1.0f) * kColumnWidth / 2;
    for (const Column& column : columns_) {
        float y = height / 2 - 105.0f;
        engine::Text& heading =
            Label(panel, "Heading", column.Heading, {x, y}, {kColumnWidth - 20.0f, kLineHeight}, 24.0f, ink);
        heading.alignment = engine::TextAnchor::MiddleLeft;
        for (std::size_t i = 0; i < column.Lines.size() && i < kMaxLines; ++i) {
            y -= kLineHeight;
            // The dots take the last slot only when lines are left over: 17 lines all show, while
            // 18 show the first 16 and then the dots.
            const bool cut = i + 1 == kMaxLines && column.Lines.size() > kMaxLines;
            engine::Text& line = Label(panel, "Line", cut ? "..." : column.Lines[i], {x, y},
                                       {kColumnWidth - 20.0f, kLineHeight}, 19.0f, body);
            line.alignment = engine::TextAnchor::MiddleLeft;
        }
        x += kColumnWidth;
    }

    const float width = 260.0f, gap = 30.0f;
    // The row is n × 290 - 30 wide, and half a button leads from its left edge to the first
    // centre. Two buttons take 550 and stand at -145 and 145.
    float bx = -(static_cast<float>(choices_.size()) * (width + gap) - gap) / 2 + width / 2;
    for (const Choice& choice : choices_) {
        // On the root, so that a script presses "<root>/<button>"; the panel lies centred on it.
        GameObject& button = GameObject::Create(choice.Name);
        Place(button, root, {bx, -height / 2 + 58.0f}, {width, 72.0f});
        auto& image = button.AddComponent<engine::Image>();
        image.shape = engine::Image::Shape::RoundedBox;
        image.cornerRadius = 16.0f;
        image.color = {0.16f, 0.45f, 0.85f, 1.0f};
        auto& b = button.AddComponent<engine::Button>();
        b.onClick.AddListener(engine::CallbackOp(choice.Name), [this, name = choice.Name] { Close(name); });
        Label(button, "Label", choice.Label, {0.0f, 0.0f}, {width - 20.0f, 60.0f}, 30.0f, {1, 1, 1, 1});
        bx += width + gap;
    }
}

}  // namespace platform
