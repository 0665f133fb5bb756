#include "archive-presentation/reports/RapportTexte.h"

#include "module-framework/CommandDispatcher.h"

namespace rapport {

long Fernbedienen(CCommandDispatcher const* dispatcher, wchar_t const* text, SFernbedienungTexte const& texte,
                  SQuinterTexte const& quinter) {
    if (dispatcher == nullptr)
        return -1;
    FernbedienungsDaten const daten{&quinter, &texte};
    return dispatcher->ProcessCommand(FernbedienenBefehl, 0, &daten, text);
}

void TexteUebernehmen(void const* daten, SFernbedienungTexte& texte, SQuinterTexte& quinter) {
    texte.Leeren();
    rapport::QuinterLeeren(quinter);
    auto const* paar = static_cast<FernbedienungsDaten const*>(daten);
    if (paar == nullptr)
        return;
    if (paar->quinter != nullptr)
        quinter = *paar->quinter;
    if (paar->texte != nullptr)
        texte = *paar->texte;
}

}  // namespace rapport
