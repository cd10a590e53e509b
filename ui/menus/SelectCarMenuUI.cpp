/*
 * Runs the car selection screen: paging, unlocking, and starting a race with the car shown. Paging
 * goes to the SelectCar asset in Cars; choices announced on the OnSelectCar channel arrive in
 * UpdateInterface, which redraws the screen for that car. Refresh calls the same method directly
 * when the car has not changed but its state may have. SetCategory supplies the track category
 * against which the tier filter judges the car, and StartGame hands the car over before loading
 * the track.
 */
#include "ui/menus/SelectCarMenuUI.h"

#include <memory>
#include <string>

#include "car/camera/CameraInMainMenu.h"
#include "car/definition/DataCarPreset.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/Loading.h"
#include "meta/unlocks/CarTier.h"
#include "meta/unlocks/CarUnlockCondition.h"
#include "meta/unlocks/CategoryTier.h"
#include "meta/unlocks/TierFilter.h"
#include "meta/unlocks/TrackCategory.h"
#include "meta/unlocks/UnlockButton.h"
#include "meta/unlocks/UnlockSystem.h"
#include "saves/PlayerProfile.h"
#include "ui/base/StringFormat.h"
#include "ui/base/WindowsController.h"
#include "ui/menus/SelectCar.h"

namespace Orrindale::Kestova {

using Saves::PlayerProfile;

namespace {

template <class T>
void ShowWidget(const engine::Ref<T>& widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}

void ShowWidget(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The unlock button's icon drawn for the kind of price it names.
void StyleIcon(const UnlockButton& button) {
    if (!button.Icon) return;
    engine::Image& icon = *button.Icon;
    const std::string& kind = button.icon();
    // A kind other than "goldbar" is drawn as a circle, and one that is neither "goldbar" nor
    // "coin" takes the last colour.
    icon.shape = kind == "goldbar" ? engine::Image::Shape::RoundedBox : engine::Image::Shape::Circle;
    icon.cornerRadius = 6.0f;
    icon.color = kind == "goldbar" ? engine::Color{1.0f, 0.86f, 0.35f, 1.0f}
                 : kind == "coin"  ? engine::Color{1.0f, 0.78f, 0.20f, 1.0f}
                                   : engine::Color{0.85f, 0.52f, 0.28f, 1.0f};
}

// The car holds just the tier's asset name, which is joined to the tier folder to load it. An
// empty name is caught first, as it would leave a path that names only the folder.
const CarTier* TierOf(const Data::CarPreset& car) {
    if (car.Tier.empty()) return nullptr;
    return engine::Resources::Load<CarTier>(std::string(CarTier::kFolder) + "/" + car.Tier);
}

}  // namespace

void SelectCarMenuUI::OnEnable() {
    BaseMenuUI::OnEnable();
    if (Events::SelectCarGameEvent* channel = OnSelectCar.get())
        channel->AddListener(this, &SelectCarMenuUI::UpdateInterface);
    if (StartGameButton) StartGameButton->onClick.AddListener(this, &SelectCarMenuUI::StartGame);
    if (UnlockButton && UnlockButton->Button)
        UnlockButton->Button->onClick.AddListener(this, &SelectCarMenuUI::UnlockCurrentCar);
    if (PrevCarButton) PrevCarButton->onClick.AddListener(this, &SelectCarMenuUI::PrevCar);
    if (NextCarButton) NextCarButton->onClick.AddListener(this, &SelectCarMenuUI::NextCar);
    // Paired with the false in OnDisable, so the camera is told of both entering and leaving this
    // screen.
    if (CameraInMainMenu* camera = CameraInMainMenu::Instance()) camera->SetCarSelectMenu(true);
    // Draws the car already chosen, without waiting for the next announcement.
    Refresh();
}

void SelectCarMenuUI::OnDisable() {
    if (Events::SelectCarGameEvent* channel = OnSelectCar.get())
        channel->RemoveListener(this, &SelectCarMenuUI::UpdateInterface);
    if (StartGameButton) StartGameButton->onClick.RemoveListener(this, &SelectCarMenuUI::StartGame);
    if (UnlockButton && UnlockButton->Button)
        UnlockButton->Button->onClick.RemoveListener(this, &SelectCarMenuUI::UnlockCurrentCar);
    if (PrevCarButton) PrevCarButton->onClick.RemoveListener(this, &SelectCarMenuUI::PrevCar);
    if (NextCarButton) NextCarButton->onClick.RemoveListener(this, &SelectCarMenuUI::NextCar);
    if (CameraInMainMenu* camera = CameraInMainMenu::Instance()) camera->SetCarSelectMenu(false);
    // UpdateInterface decides about both buttons again when the screen is next enabled and Refresh
    // runs.
    ShowWidget(StartGameButton, false);
    if (UnlockButton) UnlockButton->gameObject().SetActive(false);
    BaseMenuUI::OnDisable();
}

void SelectCarMenuUI::Update() {
    // The pad's shoulders page the cars while this screen has the keys.
    const engine::InputState& input = engine::Input::state();
    // Both shoulders pressed in the same frame page back and then on, which ends at the same car.
    if (input.PadButtonDown(engine::PadButton::LeftShoulder)) PrevCar();
    if (input.PadButtonDown(engine::PadButton::RightShoulder)) NextCar();
}

// Keeps the category for the tier texts and passes it to the filter for the check. Nothing is
// redrawn by this method itself; UpdateInterface reads the new category the next time it runs, and
// handles a null one.
void SelectCarMenuUI::SetCategory(TrackCategory* category) {
    Category = category;
    if (TierFilter) TierFilter->SelectCategory(category);
}

void SelectCarMenuUI::NextCar() {
    if (Cars != nullptr) Cars->NextCar();
}

void SelectCarMenuUI::PrevCar() {
    if (Cars != nullptr) Cars->PrevCar();
}

// Redraws without going through Select, so the choice is not announced again. Until a car has been
// loaded there is nothing to draw.
void SelectCarMenuUI::Refresh() {
    if (Cars == nullptr || Cars->CurrentCar == nullptr) return;
    UpdateInterface(Cars->CurrentCar, Cars->CurrentCarIndex, static_cast<int>(Cars->Cars().size()));
}

// Two answers steer the redraw: has (the car is free or unlocked) and allowed (the tier filter
// accepts it). A car owned but refused shows Start disabled, reading "LOW TIER"; a car not owned
// hides Start and, if it has an unlock condition, shows the unlock button.
void SelectCarMenuUI::UpdateInterface(::CarPreset* preset, int index, int count) {
    // The channel carries the base type. A preset that is not a Data::CarPreset is ignored, and
    // the screen keeps what it showed.
    auto* car = dynamic_cast<Data::CarPreset*>(preset);
    if (car == nullptr || !PlayerProfile::CurrentProfile()) return;

    const std::unique_ptr<CarUnlockCondition> condition =
        CarUnlockCondition::From(car->Unlock, car->m_CarCaption);
    // A free car counts as owned without asking UnlockSystem, and a car with no condition can
    // still be owned through it.
    const bool has = (condition && condition->Type() == "Free") || UnlockSystem::HasUnlockedCar(*car);
    // With no filter assigned, no car is refused.
    const bool allowed = !TierFilter || TierFilter->Check(*car);

    if (condition) {
        const bool eligeble = UnlockSystem::IsCarEligeble(*car);
        if (UnlockButton) {
            // Comes before StyleIcon, which picks shape and colour from the icon name the button
            // holds at that moment.
            condition->UpdateButton(*UnlockButton, eligeble);
            StyleIcon(*UnlockButton);
            UnlockButton->gameObject().SetActive(!has);
        }
        // The hint is for a car that cannot be unlocked yet, so owning it or being eligible hides
        // it.
        ShowWidget(UnlockInfo, !has && !eligeble);
        if (UnlockRequired) {
            // Like a car's tier, this is an asset name to be joined to its folder; an empty name,
            // or a load that yields nothing, blanks the text.
            const CategoryTier* at = car->UnlockableAt.empty()
                                         ? nullptr
                                         : engine::Resources::Load<CategoryTier>(
                                               std::string(CategoryTier::kFolder) + "/" + car->UnlockableAt);
            UnlockRequired->text = at != nullptr ? StringFormat::Upper(at->Title) : std::string();
        }
    } else {
        // Without a condition there is no price to present, so the unlock widgets are hidden. The
        // rest of the screen is still drawn, with has resting on UnlockSystem alone.
        engine::Log::Error(car->assetPath() + " (" + car->m_CarCaption + ") is missing an unlock condition.");
        if (UnlockButton) UnlockButton->gameObject().SetActive(false);
        ShowWidget(UnlockInfo, false);
    }

    ShowWidget(CarVisualsButton, has);
    ShowWidget(CarUpgradesButton, has);

    ShowWidget(StartGameButton, has);
    // StartGame tests this same flag, so it has to be brought up to date with each car shown.
    if (StartGameButton) StartGameButton->interactable = allowed && has;
    if (StartGameLabel) StartGameLabel->text = allowed ? "START" : "LOW TIER";
    if (StartGameAnimator) StartGameAnimator->SetEnabled(allowed);

    const CategoryTier* categoryTier = Category != nullptr ? Category->Tier.get() : nullptr;
    // Explains a refusal by the category's tier and the first car tier that it allows. A category
    // without a tier still shows the panel, with both texts blank.
    if (!allowed && Category != nullptr) {
        ShowWidget(StartInfo, true);
        if (StartCategoryTier)
            StartCategoryTier->text =
                categoryTier != nullptr ? StringFormat::Upper(categoryTier->Title) : std::string();
        const CarTier* first = categoryTier != nullptr && !categoryTier->AllowedCars.empty()
                                   ? categoryTier->AllowedCars.front().get()
                                   : nullptr;
        if (StartCarTier)
            StartCarTier->text = first != nullptr ? StringFormat::Upper(first->Title) : std::string();
    } else {
        ShowWidget(StartInfo, false);
    }

    if (CarName) CarName->text = StringFormat::Upper(car->m_CarCaption);
    if (const CarTier* tier = TierOf(*car)) {
        if (TierBackground) TierBackground->color = tier->Background;
        if (TierLabel) {
            TierLabel->text = StringFormat::Upper(tier->Title);
            TierLabel->color = tier->Text;
        }
    }
    // The index counts from 0 and the pager from 1: the first of 12 cars arrives as 0 and is
    // passed on as 1 and 12.
    if (CarsPager) CarsPager->text = StringFormat::Composite(StringFormat::PAGER, {index + 1, count});
}

void SelectCarMenuUI::StartGame() {
    if (Cars == nullptr || Cars->CurrentCar == nullptr || !PlayerProfile::CurrentProfile()) return;
    Data::CarPreset* car = Cars->CurrentCar;
    // A stale press (the car changed under the finger, a tier the category refuses) starts nothing.
    if (StartGameButton && !StartGameButton->interactable) return;
    // The car is handed to Loading and its id written to the profile before the load begins. That
    // id is what SelectCar::LoadLastCar looks for to find this car again.
    Loading::SelectCar(car);
    PlayerProfile::LastCarId() = static_cast<std::uint16_t>(car->Id());
    Loading::LoadTrack();
}

void SelectCarMenuUI::UnlockCurrentCar() {
    if (Cars == nullptr || Cars->CurrentCar == nullptr) return;
    // A refused unlock leaves the screen alone. After a successful one the chosen car is still the
    // same, so no paging announces it, and Refresh is needed to swap the unlock button for Start.
    if (!UnlockSystem::UnlockCar(*Cars->CurrentCar, OnUnlockCar.get())) return;
    Refresh();
}

}  // namespace Orrindale::Kestova
