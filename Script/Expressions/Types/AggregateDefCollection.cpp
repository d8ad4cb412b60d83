/*
 * Stores and finds definition nodes by the symbol id of their source position, without owning
 * them.
 */
#include "Script/Expressions/Types/AggregateDefCollection.h"

namespace script {

bool AggregateDefCollection::AddDefinition(Node* node) { return definitions_.Insert(node->Position().symbol, node); }

Node* AggregateDefCollection::FindDefinition(uint32_t symbol) const { return definitions_.Find(symbol); }

}  // namespace script
