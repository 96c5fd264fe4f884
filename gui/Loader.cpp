/*
 * Builds component trees from the GUI document set by Initialize and finishes each screen once its
 * root raises OET_ADDED. BuildScreen builds and localises a screen, tracks every component it made
 * and parks the (component, element) pairs in pendingScreens_. ScreenAdded then uses those pairs
 * to make hot tips and apply default colours and sections. Captions that name settings in brackets
 * are filled from ISettings and refreshed from SettingChanged. Every map holds raw pointers, so
 * each tracked component's OET_DELETING goes through ProcessEvent and Forget to drop them.
 */
#include "gui/Loader.h"

#include "gui/AssetLookup.h"
#include "gui/ComponentDisplayer.h"
#include "gui/CustomSectionNames.h"
#include "gui/GUIHottip.h"
#include "gui/NumberSyntax.h"
#include "platform/DebugOutput.h"
#include "platform/SystemSettings.h"
#include "support/NumberText.h"
#include "util/XMLElement.h"

#include <algorithm>

namespace GUI {

namespace {

using NRV::Strings::XMLElement;

// Pairs an attribute name of the GUI asset element with a slot in defaultColours_.
struct NamedIndex {
    const char* name;
    int index;
};

// Initialize reads each of these attributes that the asset element has as hexadecimal into the
// listed slot; slots 30 and 31 have no attribute here and keep the system value.
constexpr NamedIndex kDefaultColourAttributes[] = {
    {"Color.SCROLLBAR", 0},
    {"Color.BACKGROUND", 1},
    {"Color.ACTIVECAPTION", 2},
    {"Color.INACTIVECAPTION", 3},
    {"Color.MENU", 4},
    {"Color.WINDOW", 5},
    {"Color.WINDOWFRAME", 6},
    {"Color.MENUTEXT", 7},
    {"Color.WINDOWTEXT", 8},
    {"Color.CAPTIONTEXT", 9},
    {"Color.ACTIVEBORDER", 10},
    {"Color.INACTIVEBORDER", 11},
    {"Color.APPWORKSPACE", 12},
    {"Color.HIGHLIGHT", 13},
    {"Color.HIGHLIGHTTEXT", 14},
    {"Color.BTNFACE", 15},
    {"Color.BTNSHADOW", 16},
    {"Color.GRAYTEXT", 17},
    {"Color.BTNTEXT", 18},
    {"Color.INACTIVECAPTIONTEXT", 19},
    {"Color.BTNHIGHLIGHT", 20},
    {"Color.THREEDDKSHADOW", 21},
    {"Color.THREEDDLIGHT", 22},
    {"Color.INFOTEXT", 23},
    {"Color.INFOBK", 24},
    {"Color.HOTLIGHT", 25},
    {"Color.GRADIENTACTIVECAPTION", 26},
    {"Color.GRADIENTINACTIVECAPTION", 27},
    {"Color.MENUHILIGHT", 28},
    {"Color.MENUBAR", 29},
    {"Color.CURSOR", 32},
    {"Color.HOTLIGHTTEXT", 33},
};

// A text replaced by settings may hold further names; this many rounds
// are enough for any real caption and stop a setting that names itself.
constexpr int MAX_SUBSTITUTIONS = 100;

// Swaps the lowest and third bytes of the system colour and sets an opaque alpha byte, e.g.
// 0x00332211 becomes 0xFF112233.
std::uint32_t SystemArgb(int index) {
    std::uint32_t bgr = Platform::SystemSettings::SystemColor(index);
    return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

} // namespace

// Fills the defaults here as well as in Initialize, so DefaultColour and ApplyDefaultValues give
// system colours even before any document is set. Slot 33 is overwritten with system colour 14.
Loader::Loader(ComponentDisplayer& displayer) : displayer_(displayer) {
    defaultColours_ = SystemDefaultColours();
    defaultColours_[33] = SystemArgb(14);
}

// Unregisters everything this loader registered, because the settings, the pending roots and the
// tracked components would otherwise call back into a destroyed object. Hot tips are not deleted
// here; the displayer holds them.
Loader::~Loader() {
    if (settings_ != nullptr) {
        settings_->RemoveChangeHandler(SettingChangeHandler::Bind<&Loader::SettingChanged>(this));
    }
    for (auto& [root, records] : pendingScreens_) {
        root->RemoveHandler(OET_ADDED, OutputHandler::Bind<&Loader::ScreenAdded>(this));
    }
    for (Component* c : tracked_) {
        c->RemoveListener(this);
    }
}

// Can be called again. Each call rebuilds the defaults from scratch, so an attribute left out of
// the new asset falls back to the system value.
void Loader::Initialize(const XMLElement& guiAsset, ITextSource* table, ISettings* settings) {
    // Pending records point at elements of the previous document. Dropping them means that screens
    // loaded but not yet added never get hot tips or defaults.
    for (auto& [root, records] : pendingScreens_) {
        root->RemoveHandler(OET_ADDED, OutputHandler::Bind<&Loader::ScreenAdded>(this));
    }
    pendingScreens_.clear();
    document_ = &guiAsset;
    defaultColours_ = SystemDefaultColours();
    defaultColours_[33] = SystemArgb(14);
    // For example, an attribute Color.WINDOW="FF00FF00" puts 0xFF00FF00 into slot 5.
    for (const NamedIndex& colour : kDefaultColourAttributes) {
        if (guiAsset.HasAttribute(colour.name)) {
            defaultColours_[std::size_t(colour.index)] =
                ParseHexNumber(guiAsset.Attribute(colour.name));
        }
    }
    defaultCustomSections_.clear();
    for (const CustomSectionName& section : CUSTOM_SECTION_NAMES) {
        if (guiAsset.HasAttribute(section.name)) {
            defaultCustomSections_[section.slot] = guiAsset.Attribute(section.name);
        }
    }
    table_ = table;
    // The old registration is removed before the new one is added. Calling Initialize twice with
    // the same settings therefore leaves exactly one handler.
    if (settings_ != nullptr) {
        settings_->RemoveChangeHandler(SettingChangeHandler::Bind<&Loader::SettingChanged>(this));
    }
    settings_ = settings;
    if (settings_ != nullptr) {
        settings_->AddChangeHandler(SettingChangeHandler::Bind<&Loader::SettingChanged>(this));
    }
}

std::uint32_t Loader::DefaultColour(int index) const {
    // An index outside 0..COLOR_COUNT-1 gives 0 instead of reading past the array.
    return index >= 0 && index < COLOR_COUNT ? defaultColours_[std::size_t(index)] : 0;
}

GUIHottip* Loader::HottipOf(const Component* component) const {
    auto it = hottips_.find(component);
    return it == hottips_.end() ? nullptr : it->second;
}

std::string Loader::Text(std::int32_t id) {
    return table_ != nullptr ? table_->GetText(id) : std::string("GUILoader: No Table set");
}

// Creates the component through the displayer's class registry and lets it read its own attributes
// before its children are built. Children are then built recursively. A child that gives null is
// left out together with its whole subtree. When record is given, each component is appended
// before its children, so the record runs parent-first in document order.
std::unique_ptr<Component> Loader::Build(const XMLElement& element, Recorded* record, int depth) {
    const std::string& className = element.Attribute("Class");
    if (className.empty()) {
        return nullptr;
    }
    std::unique_ptr<Component> component = displayer_.Classes().Create(className);
    if (component == nullptr) {
        NRV::DebugPrint("ComponentFromXML: Unregistered class %s", className.c_str());
        return nullptr;
    }
    component->ParseXML(element, displayer_.Environment());
    if (record != nullptr) {
        record->emplace_back(component.get(), &element);
    }
    // The root is depth 0. An element at depth MAX_DEPTH is still built, but its children are not,
    // so a tree keeps at most MAX_DEPTH + 1 levels.
    if (element.ChildCount() > 0 && depth >= MAX_DEPTH) {
        NRV::DebugPrint("Loader::ComponentFromXML Components nested deeper than %d left out",
                        MAX_DEPTH);
        return component;
    }
    for (std::size_t i = 0; i < element.ChildCount(); ++i) {
        if (std::unique_ptr<Component> child = Build(*element.ChildAt(i), record, depth + 1)) {
            component->Add(std::move(child));
        }
    }
    return component;
}

std::unique_ptr<Component> Loader::ComponentFromXML(const XMLElement& element) {
    return Build(element, nullptr, 0);
}

// Null for a missing element or a root that cannot be built. Otherwise the caller receives the
// tree, and the loader keeps only raw pointers into it.
std::unique_ptr<Component> Loader::BuildScreen(const XMLElement* element) {
    if (element == nullptr) {
        return nullptr;
    }
    Recorded record;
    std::unique_ptr<Component> root = Build(*element, &record, 0);
    if (root == nullptr) {
        return nullptr;
    }
    Localize(*root);
    // Every built component is tracked, not only those with tips. If one is deleted before the
    // screen is added, Forget clears its record entry and ScreenAdded skips it.
    for (auto& [component, xml] : record) {
        Track(component);
    }
    pendingScreens_[root.get()] = std::move(record);
    // Hot tips and defaults wait until the root raises OET_ADDED; ScreenAdded does them then.
    root->AddHandler(OET_ADDED, OutputHandler::Bind<&Loader::ScreenAdded>(this));
    return root;
}

namespace {

// When the document has a GUIDocument child, only the first one is searched, and only its children
// of type Component, matched by attribute. The top-level fallback runs only when there is no
// GUIDocument. For example, LoadScreen("Main") matches Caption="Main" inside a GUIDocument, or
// else a top-level element with Name="Main".
const XMLElement* FindScreen(const XMLElement* document, const char* attribute,
                             const std::string& wanted, const char* topLevelAttribute) {
    if (document == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < document->ChildCount(); ++i) {
        const XMLElement* child = document->ChildAt(i);
        if (child->Type() == "GUIDocument") {
            for (std::size_t j = 0; j < child->ChildCount(); ++j) {
                const XMLElement* screen = child->ChildAt(j);
                if (screen->Type() == "Component" && screen->HasAttribute(attribute) &&
                    screen->Attribute(attribute) == wanted) {
                    return screen;
                }
            }
            return nullptr;
        }
    }
    for (std::size_t i = 0; i < document->ChildCount(); ++i) {
        const XMLElement* screen = document->ChildAt(i);
        if (screen->HasAttribute(topLevelAttribute) &&
            screen->Attribute(topLevelAttribute) == wanted) {
            return screen;
        }
    }
    return nullptr;
}

// Same search as FindScreen, but the ID text goes through ParseNumber, so ID="0x10" matches id 16.
const XMLElement* FindScreenByID(const XMLElement* document, std::int32_t id) {
    if (document == nullptr) {
        return nullptr;
    }
    auto matches = [id](const XMLElement* e) {
        return e->HasAttribute("ID") && ParseNumber(e->Attribute("ID")) == id;
    };
    for (std::size_t i = 0; i < document->ChildCount(); ++i) {
        const XMLElement* child = document->ChildAt(i);
        if (child->Type() == "GUIDocument") {
            for (std::size_t j = 0; j < child->ChildCount(); ++j) {
                const XMLElement* screen = child->ChildAt(j);
                if (screen->Type() == "Component" && matches(screen)) {
                    return screen;
                }
            }
            return nullptr;
        }
    }
    for (std::size_t i = 0; i < document->ChildCount(); ++i) {
        if (matches(document->ChildAt(i))) {
            return document->ChildAt(i);
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<Component> Loader::LoadScreen(const std::string& name) {
    return BuildScreen(FindScreen(document_, "Caption", name, "Name"));
}

std::unique_ptr<Component> Loader::LoadScreenByID(std::int32_t id) {
    return BuildScreen(FindScreenByID(document_, id));
}

// Runs once per built screen, the first time its root raises OET_ADDED. Roots that are not pending
// are ignored.
void Loader::ScreenAdded(const OutputEvent& event) {
    Component* root = event.Raiser;
    auto it = pendingScreens_.find(root);
    if (it == pendingScreens_.end()) {
        return;
    }
    // The record is moved out and its entry erased before any work starts. Components the work
    // creates or deletes therefore cannot touch an entry that is still being walked.
    Recorded record = std::move(it->second);
    pendingScreens_.erase(it);
    root->RemoveHandler(OET_ADDED, OutputHandler::Bind<&Loader::ScreenAdded>(this));
    for (std::size_t i = 0; i < record.size(); ++i) {
        Component* component = record[i].first;
        const XMLElement* element = record[i].second;
        if (component == nullptr || !tracked_.contains(component)) {
            continue; // deleted in the meantime
        }
        std::string tipText;
        bool wantsTip = false;
        // A HottipID attribute takes precedence: when it is present, HotTipText is ignored even if
        // the ID is -1, which means no tip.
        if (element->HasAttribute("HottipID")) {
            std::int32_t id = ParseNumber(element->Attribute("HottipID"));
            if (id != -1) {
                wantsTip = true;
                tipText = Text(id);
            }
        } else if (!element->Attribute("HotTipText").empty()) {
            wantsTip = true;
            tipText = element->Attribute("HotTipText");
        }
        // At most one tip per component. The tip is made through the registry under the class name
        // "Hottip"; if the result is not a GUIHottip, it is destroyed at the end of this block. On
        // success, the displayer owns the tip and the loader keeps a raw pointer to it.
        if (wantsTip && !hottips_.contains(component)) {
            std::unique_ptr<Component> made = displayer_.Classes().Create("Hottip");
            if (auto* tip = dynamic_cast<GUIHottip*>(made.get())) {
                tip->Attach(component);
                tip->SetCaption(tipText);
                displayer_.Add(std::move(made));
                hottips_[component] = tip;
                Track(tip);
            }
        }
        ApplyDefaultValues(*component);
    }
}

// Gives every colour that the component did not set explicitly the loader's default. It then
// applies each default custom section to the displayer and, when the component is a GUIComponent,
// to the component too.
void Loader::ApplyDefaultValues(Component& component) {
    for (int i = 0; i < COLOR_COUNT; ++i) {
        if (!component.ColourIsExplicit(i)) {
            component.SetColour(i, defaultColours_[std::size_t(i)], false);
        }
    }
    // Returns before the asset-loader check, so a document without custom sections never logs the
    // missing-service message.
    if (defaultCustomSections_.empty()) {
        return;
    }
    NRV::IEnvironment* environment = displayer_.Environment();
    if (!HasAssetLoader(environment)) {
        NRV::DebugPrint("Loader::ApplyDefaultValues called, but no AssetLoader service found");
        return;
    }
    auto* drawable = dynamic_cast<GUIComponent*>(&component);
    for (const auto& [slot, name] : defaultCustomSections_) {
        Zandrel::tImageSection section;
        // A name that cannot be looked up is logged and skipped; the other slots are still
        // applied.
        if (!LookUpSection(environment, name, section)) {
            NRV::DebugPrint("Loader::ApplyDefaultValues Section (%s) not found", name.c_str());
            continue;
        }
        displayer_.SetDefaultCustomSection(slot, section);
        if (drawable != nullptr) {
            drawable->SetCustomSection(slot, section);
        }
    }
}

// Without a text table, nothing is localised, and setting names in brackets are not substituted
// either.
void Loader::Localize(Component& component) {
    if (table_ == nullptr) {
        return;
    }
    // Walks the tree with an explicit stack instead of recursion.
    std::vector<Component*> stack{&component};
    while (!stack.empty()) {
        Component* c = stack.back();
        stack.pop_back();
        LocalizeOne(*c);
        // Children are pushed last to first, so they are popped and localised in child order.
        for (std::size_t i = c->ChildCount(); i-- > 0;) {
            stack.push_back(c->Child(i));
        }
    }
}

// Takes the caption's source from one of three places. A flagged component uses the table text for
// its ID. Any other component uses its stored template if it has one, else its current caption.
// Then every bracketed setting name is replaced by that setting's value.
void Loader::LocalizeOne(Component& component) {
    const bool fromTable = (component.Flags() & FLAG_CAPTION_FROM_TABLE) != 0;
    std::string text;
    if (fromTable) {
        text = Text(component.ID());
    } else {
        auto it = captionTemplates_.find(&component);
        text = it != captionTemplates_.end() ? it->second : component.GetCaption();
    }
    // The text before substitution. Later refreshes must start from it, because the substituted
    // caption no longer holds the bracketed names.
    const std::string written = text;
    bool usesSettings = false;
    // Each round replaces the first bracketed name. For example, "Vol [FX.Volume]%" with FX.Volume
    // "80" becomes "Vol 80%". A value that itself holds brackets is substituted in a later round.
    // An unknown setting gives "". Substitution stops when there are no settings, no '[', no ']'
    // after it, or after MAX_SUBSTITUTIONS rounds.
    for (int round = 0; settings_ != nullptr && round < MAX_SUBSTITUTIONS; ++round) {
        std::size_t open = text.find('[');
        if (open == std::string::npos) {
            break;
        }
        std::size_t close = text.find(']', open + 1);
        if (close == std::string::npos) {
            break;
        }
        std::string name = text.substr(open + 1, close - open - 1);
        text.replace(open, close - open + 1, settings_->GetString(name));
        // Registers the component under each name it shows, once per name, so SettingChanged can
        // refresh only the components that show that name.
        std::vector<Component*>& users = settingUsers_[name];
        if (std::find(users.begin(), users.end(), &component) == users.end()) {
            users.push_back(&component);
        }
        usesSettings = true;
    }
    if (usesSettings) {
        // Table captions are fetched again on every refresh, so only written captions need a
        // template. The first template stored is kept.
        if (!fromTable && !captionTemplates_.contains(&component)) {
            captionTemplates_[&component] = written;
        }
        Track(&component);
    }
    component.SetCaption(text);
}

// A change to GUI.Language switches the table language and relocalises every tree under the
// displayer. Any other setting refreshes only the components registered under that name.
void Loader::SettingChanged(const std::string& name) {
    if (name == "GUI.Language") {
        if (table_ == nullptr || settings_ == nullptr) {
            return;
        }
        table_->SetLanguage(NRV::Strings::ParseInt(settings_->GetString(name)));
        for (std::size_t i = 0; i < displayer_.ChildCount(); ++i) {
            Localize(*displayer_.Child(i));
        }
        return;
    }
    auto it = settingUsers_.find(name);
    if (it == settingUsers_.end()) {
        return;
    }
    // Iterates over a copy. LocalizeOne may append to this same vector, which could invalidate
    // iterators over the original.
    std::vector<Component*> users = it->second;
    for (Component* c : users) {
        if (tracked_.contains(c)) {
            LocalizeOne(*c);
        }
    }
}

// Adds the listener only on the first insert, so a component never gets this loader as a listener
// twice.
void Loader::Track(Component* component) {
    if (component != nullptr && tracked_.insert(component).second) {
        component->AddListener(this);
    }
}

void Loader::Forget(Component* component, bool stopListening) {
    // While the component delivers its OET_DELETING, removing a listener
    // would cut the delivery short for the listeners after it; the component
    // drops its listeners itself once it is deleted.
    if (tracked_.erase(component) > 0 && stopListening) {
        component->RemoveListener(this);
    }
    // A screen root deleted before it was added loses its pending record and its OET_ADDED
    // handler.
    if (pendingScreens_.erase(component) > 0) {
        component->RemoveHandler(OET_ADDED, OutputHandler::Bind<&Loader::ScreenAdded>(this));
    }
    // Entries of this component in other pending screens are set to null instead of erased,
    // because ScreenAdded skips null entries.
    for (auto& [root, record] : pendingScreens_) {
        for (auto& entry : record) {
            if (entry.first == component) {
                entry.first = nullptr;
            }
        }
    }
    // Drops map entries whose tip is this component. Entries keyed by a deleted owner are erased
    // in ProcessEvent.
    for (auto it = hottips_.begin(); it != hottips_.end();) {
        if (it->second == component) {
            it = hottips_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [name, users] : settingUsers_) {
        std::erase(users, component);
    }
    captionTemplates_.erase(component);
}

// Acts only on OET_DELETING and always returns false, so other listeners still receive the event.
bool Loader::ProcessEvent(const OutputEvent& event) {
    if (event.Type != OET_DELETING || event.Raiser == nullptr) {
        return false;
    }
    Component* component = event.Raiser;
    auto tip = hottips_.find(component);
    // When a component with a hot tip is deleted, its tip is unmapped and forgotten before being
    // deleted. The tip's own OET_DELETING then finds no entries left, and because the tip is not
    // the one delivering the event, it can drop its listener at once.
    if (tip != hottips_.end()) {
        GUIHottip* hottip = tip->second;
        hottips_.erase(tip);
        Forget(hottip, true);
        if (hottip->Parent() != nullptr) {
            hottip->Parent()->Delete(hottip);
        }
    }
    Forget(component, false);
    return false;
}

} // namespace GUI
