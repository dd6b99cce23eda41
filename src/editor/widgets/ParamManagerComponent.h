#pragma once

class Parameter;

// Mix-in of every control bound to one parameter of the product list. The
// owner binds it once after construction; the editor's frame update binds it
// again when the parameter's default changes. Message thread only; the
// parameter is not owned and outlives the control.
class ParamManagerComponent
{
public:
    virtual ~ParamManagerComponent() = default;

    // Takes the parameter and its index in the product list and takes over its
    // range, steps, default and texts.
    virtual void setParameter (Parameter* newParameter, int index) = 0;

    Parameter* parameter = nullptr; // null while unbound
    int parameterIndex = -1;        // -1 while unbound
};
